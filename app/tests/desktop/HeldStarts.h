#pragma once

#include "ProgramWindows.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <sys/types.h>
#include <vector>

// Starts of the program, forked one after the other, that run it only when Release() lets them
// all go at once: each child waits for the end of a pipe that the test holds open, then runs the
// program in its folder with the test's display, as a launcher or a wrapper script does that
// works before it runs the program. Each start is a process group of its own (the program and
// its browser's helper processes), ended when the object goes.
class HeldStarts {
public:
    HeldStarts(const std::string& program, int count);
    ~HeldStarts();
    HeldStarts(const HeldStarts&) = delete;
    HeldStarts& operator=(const HeldStarts&) = delete;

    const std::vector<pid_t>& Ids() const { return ids_; }
    // Every start goes on to run the program.
    void Release();
    // How the start ended (as waitpid tells it); none while it runs.
    std::optional<int> Status(pid_t pid);

private:
    std::vector<pid_t> ids_;
    int release_ = -1;
    std::map<pid_t, int> status_;
};

// The program's refusal to run as a second instance, when it shows it.
std::optional<ShownWindow> RefusalOf(pid_t pid);

// What a start has come to.
enum class Outcome { Pending, Runs, Refuses, Ended };

void PrintTo(Outcome outcome, std::ostream* out);

Outcome OutcomeOf(HeldStarts& starts, pid_t pid);

// Answers the program's refusal with Return, typed once the box has the keyboard; true when the
// program has then ended. Another box of the same kind, coming up, can take the keyboard away
// before the key is typed: the box is then given it again.
bool AnswerRefusal(HeldStarts& starts, pid_t pid);
