#pragma once

#include <string>
#include <vector>

// Which of Qt's window-system platforms the programs run on. The desktop's close requests and
// the helpers that find, raise and close windows speak X11; on a Wayland desktop, Qt would take
// its Wayland platform, where none of them sees the programs' windows. So where an X server
// answers beside it (XWayland), the programs take X11 as on an X desktop, unless the user chose
// a platform: QT_QPA_PLATFORM, or "-platform" on the command line, is always kept.

// What the choice depends on, as the environment gives it; an unset variable is empty, as Qt
// takes it.
struct DisplayEnvironment {
    std::string qpaPlatform; // QT_QPA_PLATFORM: the user's choice
    std::string display;     // DISPLAY: the X server
    // The process's own environment.
    static DisplayEnvironment Current();
};

// The arguments for the application object that choose the platform: none when the user chose
// one or no X server is named; otherwise X11 first and Wayland after it, which Qt takes when
// the named X server does not answer.
std::vector<std::string> PlatformArguments(const DisplayEnvironment& environment);

// The command line that a program gives its application object: the program's name, the
// platform arguments, then the program's own arguments, so that a "-platform" of the user's
// comes later and wins. The environment that the program and the programs it starts see stays
// as it was. The application object keeps the count by reference: it must not outlive this.
class ApplicationArguments {
public:
    ApplicationArguments(int argc, char** argv,
                         const DisplayEnvironment& environment = DisplayEnvironment::Current());
    ApplicationArguments(const ApplicationArguments&) = delete;
    ApplicationArguments& operator=(const ApplicationArguments&) = delete;

    int& Count() { return count_; }
    // Count() entries and a null pointer after them, as a main function's argv.
    char** Values() { return values_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> values_;
    int count_ = 0;
};
