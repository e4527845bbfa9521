#pragma once

#include <cstdint>
#include <random>

namespace tandiq {

// The random source of the daily mix and the question angle: uniform integers
// below a bound and uniform doubles in [0, 1). Injected so tests can seed it.
class PracticeRandom {
public:
    virtual ~PracticeRandom() = default;
    // A uniform integer in [0, bound); bound must be at least 1.
    virtual int nextInt(int bound) = 0;
    virtual double nextDouble() = 0;
};

class SeededPracticeRandom : public PracticeRandom {
public:
    // Seeded from the system's entropy source.
    SeededPracticeRandom();
    explicit SeededPracticeRandom(std::uint64_t seed);

    int nextInt(int bound) override;
    double nextDouble() override;

private:
    std::mt19937_64 engine_;
};

}  // namespace tandiq
