/*
 * Draws uniform random numbers from one engine, the only state kept between calls; each draw
 * advances it, so the order of calls shapes the results for a given seed.
 */
#include "features/practice/domain/practice_random.h"

#include <stdexcept>

namespace tandiq {

SeededPracticeRandom::SeededPracticeRandom() : engine_(std::random_device{}()) {}

SeededPracticeRandom::SeededPracticeRandom(std::uint64_t seed) : engine_(seed) {}

int SeededPracticeRandom::nextInt(int bound) {
    if (bound < 1) {
        throw std::invalid_argument("nextInt needs a bound of at least 1");
    }
    // The distribution includes both ends, hence bound - 1.
    return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
}

double SeededPracticeRandom::nextDouble() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

}  // namespace tandiq
