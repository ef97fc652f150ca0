/*
 * Gives tests a brute-force answer to compare with: successor lists are packed into one word,
 * tried against every pair and triple of worlds, and unpacked again.
 */
#ifndef MODALCHECK_TESTS_FRAMECONDITIONSORACLE_H
#define MODALCHECK_TESTS_FRAMECONDITIONSORACLE_H

#include <cstdint>
#include <vector>

#include "logic/Logic.h"

// A relation on at most 8 worlds as a matrix of bits, bit 8 * from + to, checked condition by
// condition straight from their definitions: the tests' own view of the frame conditions.
struct SmallRelation {
    uint32_t n;
    // Rows stay 8 bits apart whatever n is, so with n = 3 the edges 0 -> 1 and 2 -> 0 are bits 1
    // and 16.
    uint64_t bits;

    bool has(uint32_t from, uint32_t to) const { return (bits >> (8 * from + to)) & 1; }

    bool meets(FrameConditions c) const {
        for (uint32_t u = 0; u < n; ++u) {
            bool successor = false;
            for (uint32_t v = 0; v < n; ++v) {
                successor |= has(u, v);
                if (c.symmetric && has(u, v) && !has(v, u))
                    return false;
                // The worlds need not differ: with v == w, the Euclidean condition makes a lone
                // edge u -> v require v -> v.
                for (uint32_t w = 0; w < n; ++w) {
                    if (c.transitive && has(u, v) && has(v, w) && !has(u, w))
                        return false;
                    if (c.euclidean && has(u, v) && has(u, w) && !has(v, w))
                        return false;
                }
            }
            // Seriality can be judged only once the whole row of u is read.
            if ((c.serial && !successor) || (c.reflexive && !has(u, u)))
                return false;
        }
        return true;
    }

    // Targets come out ascending and once each, whatever order or repetitions the lists given to
    // of() had.
    std::vector<std::vector<uint32_t>> lists() const {
        std::vector<std::vector<uint32_t>> successors(n);
        for (uint32_t from = 0; from < n; ++from)
            for (uint32_t to = 0; to < n; ++to)
                if (has(from, to))
                    successors[from].push_back(to);
        return successors;
    }

    // Needs at most 8 lists and targets below their number; a target 8 from world 0 would land on
    // the bit of 1 -> 0.
    static SmallRelation of(const std::vector<std::vector<uint32_t>>& lists) {
        SmallRelation relation{uint32_t(lists.size()), 0};
        for (uint32_t from = 0; from < lists.size(); ++from)
            for (uint32_t to : lists[from])
                relation.bits |= uint64_t(1) << (8 * from + to);
        return relation;
    }
};

inline const Logic allLogics[] = {Logic::K,  Logic::KD,   Logic::KT, Logic::KB, Logic::K4,
                                  Logic::K5, Logic::KD45, Logic::S4, Logic::S5};

#endif
