/*
 * Adds to a relation the edges that the frame conditions ask for and returns a successor list per
 * declared world. The edges go into a bit matrix over world indices, on which rounds of all the
 * closures run until one adds nothing, since an edge from one closure can call for more from
 * another. The lists are then read back, translating indices to world numbers, with the given
 * edges first and in their own order.
 */
#include "logic/Closure.h"

#include <algorithm>

namespace {

// A row of bits per world; every operation tells whether it added an edge.
class BitRows {
  public:
    explicit BitRows(uint32_t n) : words((std::size_t(n) + 63) / 64), bits(n * words, 0) {}

    bool has(uint32_t from, uint32_t to) const {
        return (row(from)[to / 64] >> (to % 64)) & 1;
    }
    bool add(uint32_t from, uint32_t to) {
        uint64_t& word = row(from)[to / 64];
        const uint64_t bit = uint64_t(1) << (to % 64);
        const bool added = (word & bit) == 0;
        word |= bit;
        return added;
    }
    void remove(uint32_t from, uint32_t to) { row(from)[to / 64] &= ~(uint64_t(1) << (to % 64)); }
    bool addRow(uint32_t to, uint32_t from) { // every successor of from becomes one of to
        bool added = false;
        uint64_t* target = row(to);
        const uint64_t* source = row(from);
        for (std::size_t word = 0; word < words; ++word) {
            // Has to come before the OR below, which would hide which bits are new.
            added |= (source[word] & ~target[word]) != 0;
            target[word] |= source[word];
        }
        return added;
    }
    bool empty(uint32_t from) const {
        for (std::size_t word = 0; word < words; ++word)
            if (row(from)[word] != 0)
                return false;
        return true;
    }
    std::vector<uint32_t> successorsOf(uint32_t from) const {
        std::vector<uint32_t> list;
        // Each turn takes the lowest set bit and clears it, so the list is ascending; bit 3 of
        // word 1 is world 67.
        for (std::size_t word = 0; word < words; ++word)
            for (uint64_t bits = row(from)[word]; bits != 0; bits &= bits - 1)
                list.push_back(uint32_t(word * 64 + uint32_t(__builtin_ctzll(bits))));
        return list;
    }

  private:
    // Must stay declared before bits, whose initialiser uses it. 65 worlds need 2 words a row.
    std::size_t words;
    std::vector<uint64_t> bits;

    uint64_t* row(uint32_t from) { return bits.data() + std::size_t(from) * words; }
    const uint64_t* row(uint32_t from) const { return bits.data() + std::size_t(from) * words; }
};

// One round of every closure the conditions ask for; whether it added an edge.
bool closeOnce(BitRows& rows, uint32_t n, FrameConditions conditions) {
    bool added = false;
    if (conditions.reflexive)
        for (uint32_t world = 0; world < n; ++world)
            added |= rows.add(world, world);
    if (conditions.symmetric)
        for (uint32_t from = 0; from < n; ++from)
            for (uint32_t to = 0; to < n; ++to)
                if (rows.has(from, to))
                    added |= rows.add(to, from);
    if (conditions.transitive) // Warshall's: paths through 0..k, k after k
        for (uint32_t k = 0; k < n; ++k)
            for (uint32_t from = 0; from < n; ++from)
                if (from != k && rows.has(from, k))
                    added |= rows.addRow(from, k);
    // Edges from u to v and to w ask for v to w, so each successor of u takes over u's whole row,
    // itself included. Rows passed earlier may need more, which the next round sees to.
    if (conditions.euclidean)
        for (uint32_t from = 0; from < n; ++from)
            for (uint32_t to = 0; to < n; ++to)
                if (rows.has(from, to))
                    added |= rows.addRow(to, from);
    // Comes last, so that a world that got an edge earlier in the round is given no loop.
    if (conditions.serial)
        for (uint32_t world = 0; world < n; ++world)
            if (rows.empty(world))
                added |= rows.add(world, world);
    return added;
}

} // namespace

std::optional<std::vector<std::vector<uint32_t>>> Closure::of(const Relation& relation,
                                                              FrameConditions conditions) {
    // The matrix grows with the square of the number of worlds, so a relation beyond this bound
    // gets no answer.
    if (relation.extent() > mostWorlds)
        return std::nullopt;
    const uint32_t n = relation.nbWorlds();
    BitRows rows(n);
    for (uint32_t from = 0; from < n; ++from)
        for (uint32_t to : relation.successorsOf(from))
            rows.add(from, to);
    // Ends because edges are only ever added and there are at most n * n of them.
    while (closeOnce(rows, n, conditions)) {
    }
    std::vector<std::vector<uint32_t>> lists(std::min(relation.nbDeclared(), relation.extent()));
    for (uint32_t from = 0; from < n; ++from) {
        const uint32_t world = relation.worldOf(from);
        // Leaving the loop here, and not just skipping the world, relies on worldOf growing with
        // the index.
        if (world >= lists.size())
            break;
        const Successors given = relation.successorsOf(from);
        // Clearing each given edge leaves only the added ones in the row for the loop that
        // follows. An edge given twice is listed twice, as clearing its bit again does nothing.
        for (uint32_t to : given) {
            lists[world].push_back(relation.worldOf(to));
            rows.remove(from, to);
        }
        for (uint32_t to : rows.successorsOf(from))
            lists[world].push_back(relation.worldOf(to));
    }
    return lists;
}
