// Program entry: the application object, the main window (whose creation runs the start-up),
// the splash window class's auto-created instance, and the message loop.
#include "TMainForm.h"
#include "TStartForm.h"

#include "model/CIniManager.h"

#include "platform/FileSystem.h"
#include "platform/ModulePath.h"
#include "platform/browser/TWebBrowserSession.h"
#include "platform/qt/DisplayPlatform.h"
#include "platform/qt/ErrorDisplay.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/UiFont.h"

#include <memory>

int main(int argc, char** argv) {
    // A write past a file-size limit is an error that the program reports, not its end.
    fs932::FailWritesPastTheSizeLimit();
    // Every relative path of the program names a file of its own folder, whichever folder it
    // was started from.
    EnterProgramFolder();
    // The update checker's version file is read once, before anything else runs.
    ProgramVersionFile();
    PrepareWebBrowserProcess();
    // On X11 also on a Wayland desktop, where the desktop's close requests reach the program
    // while a box is up.
    ApplicationArguments arguments(argc, argv);
    TApplication application(arguments.Count(), arguments.Values());
    SetApplicationTitle("Vakrel_R581_prototype");
    InstallQtMessageBox();
    TApplication::setFont(UiFont(QString::fromUtf8("ＭＳ Ｐゴシック"), -12));
    // The browsers' shared state; windows go before it and it goes before the application.
    const TWebBrowserSession browserSession;
    int status = 0;
    try {
        auto mainForm = std::make_unique<TMainForm>();
        // Every loop ends, also a wait's that a handler runs; no other window is asked, so
        // neither the wait dialog nor an open pop-up keeps the program going.
        mainForm->OnClosed = [] { EndApplication(); };
        RunHandler([&] { mainForm->FormCreate(mainForm.get()); });
        const TStartForm startForm;
        if (!mainForm->QuitRequested()) {
            mainForm->show();
            TApplication::exec();
        }
        status = mainForm->ExitCode();
    } catch (const std::exception& error) {
        ShowApplicationError(error);
    }
    return status;
}
