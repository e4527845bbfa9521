#pragma once

#include <algorithm>
#include <vector>

namespace tandiq::bench {

// The middle value (the upper one of an even count): a run another process
// slowed moves it far less than it moves a mean. `values` must not be empty.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace tandiq::bench
