#pragma once

#include "platform/AnsiString.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Ids of the running processes whose executable has exactly this name, in list order.
std::vector<std::uint32_t> ProcessIdsNamed(const AnsiString& name);

// Polls the condition every 10 ms until it holds or five seconds have passed; the last answer.
bool Eventually(const std::function<bool()>& condition);

// A copy of sleep started detached at `program` (a path whose file name is the test's own, so
// that tests running side by side never see each other's), running until the object goes. `id`
// is 0 when it did not come up.
struct DetachedSleeper {
    explicit DetachedSleeper(const std::string& program);
    ~DetachedSleeper();
    DetachedSleeper(const DetachedSleeper&) = delete;
    DetachedSleeper& operator=(const DetachedSleeper&) = delete;

    std::uint32_t id = 0;
};

// Whether an open file holds the flock of the file at `path`, as trying it from a descriptor of
// the caller's own tells (without taking it). False when there is no file.
bool FlockHeld(const std::string& path);
