// The update checker: checks the server for a newer version of the product, downloads its
// installer and hands over to the maker's process checker. It shows no main window.
#include "platform/FileSystem.h"
#include "platform/ModulePath.h"
#include "platform/qt/DisplayPlatform.h"
#include "platform/qt/ErrorDisplay.h"
#include "platform/qt/QtMessageBox.h"
#include "updater/TMainForm.h"

int main(int argc, char** argv) {
    // A write past a file-size limit is an error that the program reports, not its end.
    fs932::FailWritesPastTheSizeLimit();
    // The checker works in its own folder, whichever folder it was started from: the programs
    // it starts inherit it, and the process checker is handed the installer's bare file name.
    EnterProgramFolder();
    // On X11 also on a Wayland desktop, where the window helpers find the windows to raise and
    // close.
    ApplicationArguments arguments(argc, argv);
    TApplication application(arguments.Count(), arguments.Values());
    application.setQuitOnLastWindowClosed(false);
    InstallQtMessageBox();
    SetApplicationTitle("lumbrixon");
    QApplication::setApplicationName("lumbrixon");
    try {
        TMainForm form;
        form.FormCreate();
        form.hide();
        application.exec();
    } catch (const std::exception& error) {
        ShowApplicationError(error);
    }
    return 0;
}
