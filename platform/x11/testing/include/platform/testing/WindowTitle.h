#pragma once

#include <cstdint>
#include <string>

// The title that the window's program gave it (_NET_WM_NAME, UTF-8), on the display that DISPLAY
// names; empty when there is no display, no such window or no such title.
std::string WindowTitle(std::uint64_t window);
