#pragma once

#include <QCoreApplication>

#include <chrono>
#include <thread>

// Waits until `condition` holds or the time is up, handling the test's own events meanwhile;
// gives the condition's last answer.
template <typename Condition> bool Eventually(Condition condition, int milliseconds = 20000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!condition() && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}
