#pragma once

#include <random>

namespace vortest {

// Whole numbers from `low` to `high`, both included, drawn one after another
// from a generator seeded once: the same seed gives the same instance.
class SeededPick {
public:
    explicit SeededPick(unsigned seed) : m_rng(seed) {}
    int operator()(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

private:
    std::mt19937 m_rng;
};

}  // namespace vortest
