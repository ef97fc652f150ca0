#ifndef MODALCHECK_TESTS_DETERMINISTICRANDOM_H
#define MODALCHECK_TESTS_DETERMINISTICRANDOM_H

#include <cstdint>

// A random generator that gives the same numbers on every platform, so that every failure of
// a randomised test can be replayed from its seed.
class DeterministicRandom {
  public:
    explicit DeterministicRandom(uint64_t seed) : state(seed) {}
    uint32_t below(uint32_t bound) { return static_cast<uint32_t>(next() % bound); }

  private:
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
};

#endif
