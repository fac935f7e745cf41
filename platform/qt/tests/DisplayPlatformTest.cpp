#include "platform/qt/DisplayPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

TEST(DisplayPlatformTest, AnXServerIsTakenUnlessTheUserChoseAPlatform) {
    const Arguments x11First{"-platform", "xcb;wayland"};
    const struct Case {
        DisplayEnvironment environment;
        Arguments arguments;
    } cases[] = {
        {{"", ":0"}, x11First}, // a Wayland desktop with XWayland, or an X desktop
        {{"", "host:1.0"}, x11First},
        {{"wayland", ":0"}, {}}, // the user's choice, also against the X server
        {{"xcb", ":0"}, {}},
        {{"offscreen", ""}, {}},
        {{"", ""}, {}}, // no X server: Qt's own choice, Wayland on a Wayland desktop
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlatformArguments(c.environment), c.arguments)
            << "QT_QPA_PLATFORM=" << c.environment.qpaPlatform
            << " DISPLAY=" << c.environment.display;
    }
}

Arguments Texts(ApplicationArguments& arguments) {
    Arguments texts;
    for (int i = 0; i < arguments.Count(); ++i) {
        texts.emplace_back(arguments.Values()[i]);
    }
    EXPECT_EQ(arguments.Values()[arguments.Count()], nullptr);
    return texts;
}

// The platform arguments come right after the program's name, so a "-platform" that the user
// gave comes later and is the one Qt keeps; the program's own arguments stay in their order.
TEST(DisplayPlatformTest, TheUsersArgumentsFollowThePlatformArguments) {
    char name[] = "program.exe";
    char option[] = "-platform";
    char platform[] = "wayland";
    char file[] = "a b.txt";
    char* argv[] = {name, option, platform, file, nullptr};
    ApplicationArguments arguments(4, argv, {"", ":3"});
    EXPECT_EQ(Texts(arguments), (Arguments{"program.exe", "-platform", "xcb;wayland", "-platform",
                                           "wayland", "a b.txt"}));

    ApplicationArguments unchanged(4, argv, {"", ""});
    EXPECT_EQ(Texts(unchanged), (Arguments{"program.exe", "-platform", "wayland", "a b.txt"}));

    char* none[] = {nullptr};
    ApplicationArguments empty(0, none, {"", ":3"});
    EXPECT_EQ(Texts(empty), Arguments{});
}

} // namespace
