#pragma once
// Figures the benchmarks print for bench/run.sh.

#include <algorithm>
#include <vector>

namespace corvane::bench {

// The middle value (the upper one of an even count); 0 when there is none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace corvane::bench
