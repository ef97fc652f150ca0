#ifndef MODALCHECK_SHARD_H
#define MODALCHECK_SHARD_H

#include <cstdint>
#include <optional>

// A deterministic slice of a batch, so that N machines share one manifest: the I-th of N takes
// the pairs at positions I, I + N, I + 2N, ... of the manifest, counted from 1 in the order of
// its lines (a line that names no pair takes a position too, so that one shard reports it).
struct Shard {
    uint32_t index = 1; // I, from 1
    uint32_t count = 1; // N

    bool holds(uint64_t position) const { return position % count == index - 1; } // from 0
    // "I/N" in decimal digits, 1 <= I <= N <= 2^31 - 1; nothing for any other text.
    static std::optional<Shard> read(const char* text);
};

#endif
