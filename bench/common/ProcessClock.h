#pragma once
// The start-up benchmarks time from the process's creation, so that loading
// the libraries counts too.

#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace corvane::bench {

// Milliseconds since this process was created (kernel start time).
inline double msSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), {});
    // Field 22 (starttime, clock ticks since boot) comes after the ")" that ends the command name.
    std::size_t pos = content.rfind(')') + 2;
    for (int field = 3; field < 22; ++field)
        pos = content.find(' ', pos) + 1;
    const double startTicks = std::stod(content.substr(pos));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9) * 1000.0 -
           startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace corvane::bench
