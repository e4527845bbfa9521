#pragma once

#include <gtest/gtest.h>
#include <deque>
#include <vector>

#include "features/practice/domain/practice_random.h"

namespace tandiq::test {

// A random source that answers from a script and remembers what was asked, so
// a test can tell whether the rule drew a coin and from how many choices.
class ScriptedRandom : public PracticeRandom {
public:
    ScriptedRandom(std::vector<double> doubles = {}, std::vector<int> ints = {})
        : doubles_(doubles.begin(), doubles.end()), ints_(ints.begin(), ints.end()) {}

    // Appends to the script.
    void then(std::vector<double> doubles, std::vector<int> ints) {
        doubles_.insert(doubles_.end(), doubles.begin(), doubles.end());
        ints_.insert(ints_.end(), ints.begin(), ints.end());
    }

    int nextInt(int bound) override {
        bounds.push_back(bound);
        if (ints_.empty()) {
            ADD_FAILURE() << "unexpected integer draw below " << bound;
            return 0;
        }
        const int value = ints_.front();
        ints_.pop_front();
        return value;
    }
    double nextDouble() override {
        ++coins;
        if (doubles_.empty()) {
            ADD_FAILURE() << "unexpected coin toss";
            return 0;
        }
        const double value = doubles_.front();
        doubles_.pop_front();
        return value;
    }

    std::vector<int> bounds;
    int coins = 0;

private:
    std::deque<double> doubles_;
    std::deque<int> ints_;
};

}  // namespace tandiq::test
