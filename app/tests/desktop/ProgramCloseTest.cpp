// The built main program on the tests' X server, used with the X server's mouse and keyboard
// input as an estimator uses it, and closed as the desktop closes it.
#include "Eventually.h"
#include "InstalledProgram.h"
#include "ProgramWindows.h"
#include "StartedProgram.h"
#include "TMainFormControls.h"

#include "platform/DesktopWindows.h"
#include "platform/testing/LocalHttpServer.h"
#include "platform/testing/ProcessIsolation.h"
#include "platform/testing/UserInput.h"
#include "platform/testing/WindowGeometry.h"

#include <QGuiApplication>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What the screen shows in the area once it has been drawn and stays the same between two looks.
std::vector<std::uint32_t> SteadyPixels(const ScreenRect& area) {
    std::vector<std::uint32_t> last;
    Eventually([&] {
        const std::vector<std::uint32_t> now = ScreenPixels(area);
        const bool drawn =
            std::adjacent_find(now.begin(), now.end(), std::not_equal_to<>()) != now.end();
        const bool steady = drawn && now == last;
        last = now;
        return steady;
    });
    return last;
}

// The program's main window once it is the only window the program shows; none when that does
// not come.
std::optional<ShownWindow> MainWindowAlone(pid_t pid) {
    std::optional<ShownWindow> main;
    return Eventually([&] {
        main = MainWindowOf(pid);
        return main && WindowsOf(pid).size() == 1;
    })
               ? main
               : std::nullopt;
}

class ProgramCloseTest : public InstalledProgramTest {
protected:
    void SetUp() override {
        InstalledProgramTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The route page sends its head and then nothing: it never finishes loading.
        HttpResponse stalled = LocalHttpServer::Ok(std::string(4096, ' '));
        stalled.contentType = "text/html";
        stalled.stallAfter = 0;
        routeServer.Serve("/distance/index.html", stalled);
        // Laid out once shown; hidden, it keeps its geometry and covers nothing of the program.
        layout.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout));
        layout.hide();
    }

    std::string RouteUrl() const {
        return routeServer.Url("route.localhost", "/distance/index.html");
    }
    // Where a control of the program's main window is on the screen: the same place in its
    // window as in the layout of the form description.
    QPoint At(const QRect& window, const QWidget* control) const {
        return window.topLeft() + control->mapTo(&layout, control->rect().center());
    }
    void ClickAt(const QPoint& point) { ASSERT_TRUE(user_input::Click(point.x(), point.y())); }
    // Where a point of a page's control is on the screen: every page lies where the first does.
    QPoint OnPage(const QRect& window, const QWidget* control, const QPoint& point) const {
        const QWidget* page = control->parentWidget();
        while (layout.PageControl->indexOf(const_cast<QWidget*>(page)) < 0) {
            page = page->parentWidget();
        }
        return window.topLeft() + layout.PageControl->widget(0)->mapTo(&layout, QPoint(0, 0)) +
               control->mapTo(page, point);
    }
    QPoint TabAt(const QRect& window, int index) const {
        const QTabBar* tabs = layout.PageControl->tabBar();
        return window.topLeft() + tabs->mapTo(&layout, tabs->tabRect(index).center());
    }
    // The area of a page's control on the screen.
    ScreenRect AreaOf(const QRect& window, const QWidget* control) const {
        const QPoint corner = OnPage(window, control, QPoint(0, 0));
        return {corner.x(), corner.y(), control->width(), control->height()};
    }
    int RoutePageRequests() const {
        int count = 0;
        for (const HttpRequest& request : routeServer.ReceivedRequests()) {
            count += request.path == "/distance/index.html" ? 1 : 0;
        }
        return count;
    }

    LocalHttpServer routeServer;
    TMainFormControls layout;
};

// During the automatic refinement the route page never finishes loading, and the wait dialog
// turns. Closing the main window ends the program at once, shows nothing more, and the next
// start is no second instance.
TEST_F(ProgramCloseTest, ClosingTheMainWindowDuringTheRefinementEndsTheProgram) {
    std::optional<StartedProgram> running;
    running.emplace(program, RouteUrl());
    const pid_t pid = running->Id();
    const std::optional<ShownWindow> main = MainWindowAlone(pid);
    ASSERT_TRUE(main) << "the main window alone is shown after the start-up";
    const QRect window = main->rect;

    ClickAt(At(window, layout.EditX));
    ASSERT_TRUE(user_input::Type("-10000"));
    ClickAt(At(window, layout.EditY));
    ASSERT_TRUE(user_input::Type("20000"));
    QTest::qWait(300);
    ClickAt(At(window, layout.ButtonCalc));
    QTest::qWait(1000);
    ClickAt(At(window, layout.EditGetLowest));
    ASSERT_TRUE(user_input::Type("1"));
    ClickAt(At(window, layout.BitBtnGetLowest));
    // The confirmation: its default answer is Yes.
    std::optional<ShownWindow> question;
    ASSERT_TRUE(Eventually([&] {
        for (const ShownWindow& shown : WindowsOf(pid)) {
            if (shown.handle != main->handle) {
                question = shown;
            }
        }
        return question.has_value();
    })) << "no confirmation came up";
    // Mapped is not yet focused: the Return waits until the confirmation has the keyboard.
    ASSERT_TRUE(Eventually([&] { return HasInputFocus(question->handle); }))
        << "the confirmation never took the keyboard";
    ASSERT_TRUE(user_input::MoveTo(question->rect.center().x(), question->rect.center().y()));
    ASSERT_TRUE(user_input::Type("\r"));
    // The run asks for the route page, which never loads; the wait dialog turns meanwhile.
    ASSERT_TRUE(Eventually([&] { return RoutePageRequests() == 1; })) << "the run did not start";
    ASSERT_TRUE(Eventually([&] { return WindowsOf(pid).size() == 2; }))
        << "the main window and the wait dialog";
    QTest::qWait(500);

    std::vector<desktop::WindowHandle> before;
    for (const ShownWindow& shown : WindowsOf(pid)) {
        before.push_back(shown.handle);
    }
    ASSERT_TRUE(desktop::SendCloseRequest(main->handle));
    const auto closed = Clock::now();
    std::vector<desktop::WindowHandle> shownAfterClose;
    bool ended = false;
    while (!ended && Clock::now() - closed < std::chrono::milliseconds(2500)) {
        for (const ShownWindow& shown : WindowsOf(pid)) {
            if (std::find(before.begin(), before.end(), shown.handle) == before.end()) {
                shownAfterClose.push_back(shown.handle);
            }
        }
        ended = running->EndsWithin(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(ended) << "the program still runs 2.5 s after its main window was closed";
    EXPECT_EQ(shownAfterClose, std::vector<desktop::WindowHandle>{})
        << "a window (a message) came up after the close";
    EXPECT_EQ(RoutePageRequests(), 1) << "nothing more was fetched";
    running.reset();

    // A start right after is no second instance: it shows its main window and runs on.
    StartedProgram next(program, RouteUrl());
    EXPECT_TRUE(Eventually([&] { return MainWindowOf(next.Id()).has_value(); }));
    QTest::qWait(1000);
    EXPECT_EQ(::waitpid(next.Id(), nullptr, WNOHANG), 0) << "the new start ended (refused)";
    EXPECT_EQ(WindowsOf(next.Id()).size(), 1u) << "no message, only the main window";
}

// The user's steps: a site is sent to a route page that never draws a route, the fetch is
// clicked, and the main window is closed from the desktop a few milliseconds after the click,
// around the moment its failure box 距離の計算に失敗 comes up. Whenever the close comes, the
// program ends: at once when it comes before the box, or as soon as the box is answered, with
// nothing shown after it.
class CloseAroundTheFetchFailureTest : public ProgramCloseTest,
                                       public testing::WithParamInterface<int> {};

TEST_P(CloseAroundTheFetchFailureTest, TheProgramEndsWhenTheCloseComesAroundTheBox) {
    // The route page's form, and nothing in the page that says "km": the fetch gives up after its
    // reads of the page, within moments of the click.
    HttpResponse page = LocalHttpServer::Ok(
        "<html><head><meta charset=\"utf-8\"><script>function calcRoute() {}</script></head>"
        "<body><form name=\"fm\" onsubmit=\"return false;\">"
        "<input type=\"checkbox\" name=\"hand\" checked><input name=\"stLat\">"
        "<input name=\"stLng\"><input name=\"edLat\"><input name=\"edLng\">"
        "<input name=\"totaldaze\" readonly></form></body></html>");
    page.contentType = "text/html";
    routeServer.Serve("/route.html", page);
    StartedProgram running(program, routeServer.Url("route.localhost", "/route.html"));
    const pid_t pid = running.Id();
    const std::optional<ShownWindow> main = MainWindowAlone(pid);
    ASSERT_TRUE(main) << "the main window alone is shown after the start-up";
    const QRect window = main->rect;
    // Away from every button, so that none shows the pointer over it.
    const QPoint aside = OnPage(window, layout.ButtonGetDistance, QPoint(500, 10));

    // The fetch button as it looks when it can be clicked, before any send: the route page is
    // shown once the corner that its close button shares with the main page has changed.
    const ScreenRect corner = AreaOf(window, layout.ButtonClose3);
    const std::vector<std::uint32_t> mainPage = SteadyPixels(corner);
    ClickAt(TabAt(window, 2));
    ASSERT_TRUE(user_input::MoveTo(aside.x(), aside.y()));
    ASSERT_TRUE(Eventually([&] { return SteadyPixels(corner) != mainPage; }))
        << "the route page never showed";
    const ScreenRect fetchArea = AreaOf(window, layout.ButtonGetDistance);
    const std::vector<std::uint32_t> enabled = SteadyPixels(fetchArea);

    ClickAt(TabAt(window, 0));
    ClickAt(OnPage(window, layout.EditX, QPoint(10, 10)));
    ASSERT_TRUE(user_input::Type("-10000"));
    ClickAt(OnPage(window, layout.EditY, QPoint(10, 10)));
    ASSERT_TRUE(user_input::Type("20000"));
    const ScreenRect gridArea = AreaOf(window, layout.StringGrid);
    const std::vector<std::uint32_t> emptyGrid = ScreenPixels(gridArea);
    ClickAt(OnPage(window, layout.ButtonCalc, QPoint(60, 16)));
    // The first row of the result grid (below its header row of 45 pixels), in the name column.
    ASSERT_TRUE(Eventually([&] { return ScreenPixels(gridArea) != emptyGrid; }))
        << "no result came up";
    ClickAt(OnPage(window, layout.StringGrid, QPoint(32 + 100, 45 + 8)));
    ClickAt(OnPage(window, layout.ButtonSendLaLo, QPoint(130, 20)));
    ASSERT_TRUE(user_input::MoveTo(aside.x(), aside.y()));
    // The send loads the page, has it calculate and then enables the fetch.
    ASSERT_TRUE(Eventually([&] { return ScreenPixels(fetchArea) == enabled; }))
        << "the send never ended";

    std::vector<desktop::WindowHandle> before;
    for (const ShownWindow& shown : WindowsOf(pid)) {
        before.push_back(shown.handle);
    }
    ClickAt(OnPage(window, layout.ButtonGetDistance, QPoint(130, 20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
    ASSERT_TRUE(desktop::SendCloseRequest(main->handle));

    // Ended, or a box came up: the box is answered, and the program then ends.
    std::optional<ShownWindow> box;
    bool ended = false;
    const auto closed = Clock::now();
    while (!ended && !box && Clock::now() - closed < std::chrono::seconds(10)) {
        for (const ShownWindow& shown : WindowsOf(pid)) {
            if (std::find(before.begin(), before.end(), shown.handle) == before.end()) {
                box = shown;
            }
        }
        ended = running.EndsWithin(std::chrono::milliseconds(10));
    }
    if (!ended) {
        ASSERT_TRUE(box.has_value()) << "the program neither ended nor showed its box";
        before.push_back(box->handle);
        ASSERT_TRUE(Eventually([&] { return HasInputFocus(box->handle); }))
            << "the box never took the keyboard";
        ASSERT_TRUE(user_input::MoveTo(box->rect.center().x(), box->rect.center().y()));
        ASSERT_TRUE(user_input::Type("\r"));
        const auto answered = Clock::now();
        std::vector<desktop::WindowHandle> shownAfter;
        while (!ended && Clock::now() - answered < std::chrono::milliseconds(2500)) {
            for (const ShownWindow& shown : WindowsOf(pid)) {
                if (std::find(before.begin(), before.end(), shown.handle) == before.end()) {
                    shownAfter.push_back(shown.handle);
                }
            }
            ended = running.EndsWithin(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(ended) << "the program still runs 2.5 s after its box was answered: the "
                              "close was lost";
        EXPECT_EQ(shownAfter, std::vector<desktop::WindowHandle>{})
            << "a window came up after the box";
    }
    EXPECT_TRUE(ended);
}

// Milliseconds from the click to the close: before the box is made, while it is made, and
// once it is up.
INSTANTIATE_TEST_SUITE_P(Delays, CloseAroundTheFetchFailureTest,
                         testing::Values(0, 8, 15, 21, 40, 300),
                         [](const testing::TestParamInfo<int>& info) {
                             return "After" + std::to_string(info.param) + "ms";
                         });

} // namespace
