// The built main program started on a Wayland desktop: a headless weston as the desktop, and the
// tests' X server beside it as XWayland is beside a Wayland compositor. Where an X server
// answers, the program's windows go to it, so that the desktop's close requests reach the
// program also while a box is up; where the user chose the platform, or there is no X server,
// the program runs on Wayland.
#include "Eventually.h"
#include "InstalledProgram.h"
#include "ProgramFolder.h"
#include "ProgramWindows.h"
#include "StartedProgram.h"
#include "TMainFormControls.h"

#include "platform/DesktopWindows.h"
#include "platform/testing/UserInput.h"
#include "platform/testing/WestonServer.h"
#include "platform/testing/WindowGeometry.h"

#include <QDir>
#include <QLibraryInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A route page address that refuses connections: no test here uses the page.
const char* const kRouteUrl = "http://route.localhost:9/distance/index.html";

// A start of the program, with its web engine, may take long on a busy machine.
constexpr int kStartWait = 60000;

bool HasQtWaylandPlatform() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

class WaylandDesktopTest : public InstalledProgramTest {
protected:
    void SetUp() override {
        InstalledProgramTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        if (!HasQtWaylandPlatform()) {
            GTEST_SKIP() << "needs Qt's Wayland platform plugin (qt6-wayland)";
        }
        wayland.emplace();
        if (!wayland->Running()) {
            GTEST_SKIP() << "needs weston as the Wayland desktop: " << wayland->Problem();
        }
        // The update checker, which the program starts, records the environment it was given.
        const std::string inherited = install.Path("inherited.txt");
        install.Dir().Write("lumbrixon/lumbrixon.exe", "#!/bin/sh\nenv > '" + inherited +
                                                           ".part' && mv '" + inherited +
                                                           ".part' '" + inherited + "'\n");
        stdfs::permissions(install.Path("lumbrixon/lumbrixon.exe"), stdfs::perms::owner_all);
    }

    // Starts the program as the Wayland desktop starts it, with the environment changed further
    // by `changes` ("NAME=value", or "NAME" to take it away). The program's Wayland connection,
    // if it makes one, writes its messages to its standard error.
    StartedProgram& Start(const std::vector<std::string>& changes) {
        StartedProgram::Options options;
        options.environment = {"WAYLAND_DISPLAY=" + wayland->Socket(), "XDG_SESSION_TYPE=wayland",
                               "WAYLAND_DEBUG=1"};
        options.environment.insert(options.environment.end(), changes.begin(), changes.end());
        options.errorFile = install.Path("errors.txt");
        return running.emplace(program, kRouteUrl, options);
    }

    // The program made its main window as a Wayland window: its connection sent a request
    // "xdg_toplevel@<id>.set_title("Sorvane")".
    bool MainWindowMadeOnWayland() const {
        const std::string messages = ReadWholeFile(install.Path("errors.txt"));
        const std::string object = "xdg_toplevel@";
        const std::string title = ".set_title(\"Sorvane\")";
        for (std::size_t at = messages.find(title); at != std::string::npos;
             at = messages.find(title, at + 1)) {
            std::size_t id = at;
            while (id > 0 && std::isdigit(static_cast<unsigned char>(messages[id - 1]))) {
                --id;
            }
            if (id < at && id >= object.size() &&
                messages.compare(id - object.size(), object.size(), object) == 0) {
                return true;
            }
        }
        return false;
    }

    // The program has ended (it could not start, for one).
    bool Ended() { return running->EndsWithin(std::chrono::milliseconds(1)); }

    std::optional<WestonServer> wayland;
    std::optional<StartedProgram> running;
};

TEST_F(WaylandDesktopTest, WithAnXServerBesideItTheWindowsGoToTheXServer) {
    const pid_t pid = Start({"QT_QPA_PLATFORM"}).Id();
    ASSERT_TRUE(Eventually(
        [&] { return MainWindowOf(pid) || MainWindowMadeOnWayland() || Ended(); }, kStartWait))
        << "no main window came up";
    EXPECT_FALSE(MainWindowMadeOnWayland()) << "the main window was made on Wayland";
    EXPECT_TRUE(MainWindowOf(pid)) << "the main window is not shown on the X server";

    // The programs it starts inherit the environment as it was.
    const std::string inherited = install.Path("inherited.txt");
    ASSERT_TRUE(Eventually([&] { return stdfs::exists(inherited); }, kStartWait))
        << "the update checker was not started";
    const std::string environment = "\n" + ReadWholeFile(inherited);
    EXPECT_EQ(environment.find("\nQT_QPA_PLATFORM="), std::string::npos) << environment;
    for (const std::string& kept : std::vector<std::string>{
             "WAYLAND_DISPLAY=" + wayland->Socket(), "XDG_SESSION_TYPE=wayland",
             "DISPLAY=" + std::string(std::getenv("DISPLAY"))}) {
        EXPECT_NE(environment.find("\n" + kept + "\n"), std::string::npos) << kept << " is not in\n"
                                                                           << environment;
    }
}

// An X coordinate of 0.0 lets the calculation be clicked, which then shows a box; the desktop's
// close of the main window comes while the box is up, and once it is answered the program ends.
TEST_F(WaylandDesktopTest, ACloseWhileABoxIsUpEndsTheProgram) {
    TMainFormControls layout;
    layout.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
    layout.hide();
    const pid_t pid = Start({"QT_QPA_PLATFORM"}).Id();
    std::optional<ShownWindow> main;
    ASSERT_TRUE(Eventually(
        [&] {
            main = MainWindowOf(pid);
            return (main && WindowsOf(pid).size() == 1) || MainWindowMadeOnWayland() || Ended();
        },
        kStartWait))
        << "the main window alone is not shown";
    ASSERT_FALSE(MainWindowMadeOnWayland()) << "the main window was made on Wayland";
    ASSERT_TRUE(main) << "the program ended before it showed its main window";
    const auto clickOn = [&](const QWidget* control) {
        const QPoint at = main->rect.topLeft() + control->mapTo(&layout, control->rect().center());
        return user_input::Click(at.x(), at.y());
    };
    ASSERT_TRUE(clickOn(layout.EditX));
    ASSERT_TRUE(user_input::Type("0.0"));
    ASSERT_TRUE(clickOn(layout.EditY));
    ASSERT_TRUE(user_input::Type("1"));
    ASSERT_TRUE(clickOn(layout.ButtonCalc));
    std::optional<ShownWindow> box;
    ASSERT_TRUE(Eventually(
        [&] {
            for (const ShownWindow& shown : WindowsOf(pid)) {
                if (shown.handle != main->handle) {
                    box = shown;
                }
            }
            return box && HasInputFocus(box->handle);
        },
        kStartWait))
        << "no box came up and took the keyboard";

    ASSERT_TRUE(desktop::SendCloseRequest(main->handle));
    ASSERT_TRUE(user_input::MoveTo(box->rect.center().x(), box->rect.center().y()));
    ASSERT_TRUE(user_input::Type("\r"));
    EXPECT_TRUE(running->EndsWithin(std::chrono::seconds(20)))
        << "the program runs on after its box was answered: the close was lost";
}

// The user's choice of platform, a desktop without an X server, and an X display that takes no
// connection: the program runs on Wayland.
enum class XDisplay {
    Tests,        // the tests' X server
    None,         // DISPLAY taken away
    NoSuchScreen, // a screen that the tests' X server lacks: the connection fails, as with an X
                  // server that does not answer
};

struct OnWaylandCase {
    const char* name;
    const char* platform; // QT_QPA_PLATFORM, or taken away when null
    XDisplay display;
};

void PrintTo(const OnWaylandCase& c, std::ostream* out) {
    *out << c.name;
}

class OnWaylandTest : public WaylandDesktopTest,
                      public testing::WithParamInterface<OnWaylandCase> {};

TEST_P(OnWaylandTest, TheMainWindowIsAWaylandWindow) {
    const OnWaylandCase& c = GetParam();
    std::vector<std::string> changes{c.platform ? std::string("QT_QPA_PLATFORM=") + c.platform
                                                : std::string("QT_QPA_PLATFORM")};
    if (c.display == XDisplay::None) {
        changes.emplace_back("DISPLAY");
    } else if (c.display == XDisplay::NoSuchScreen) {
        changes.push_back("DISPLAY=" + std::string(std::getenv("DISPLAY")) + ".7");
    }
    const pid_t pid = Start(changes).Id();
    ASSERT_TRUE(Eventually([&] { return MainWindowMadeOnWayland() || Ended(); }, kStartWait))
        << "no main window came up";
    EXPECT_TRUE(MainWindowMadeOnWayland()) << "the program ended without a window on Wayland";
    EXPECT_EQ(WindowsOf(pid).size(), 0u) << "the program shows a window on the X server";
}

const OnWaylandCase kOnWaylandCases[] = {
    {"TheUsersChoice", "wayland", XDisplay::Tests},
    {"WithoutAnXServer", nullptr, XDisplay::None},
    {"WhenTheXConnectionFails", nullptr, XDisplay::NoSuchScreen},
};

INSTANTIATE_TEST_SUITE_P(Starts, OnWaylandTest, testing::ValuesIn(kOnWaylandCases),
                         [](const testing::TestParamInfo<OnWaylandCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
