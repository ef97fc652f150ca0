#ifndef MODALCHECK_WITNESS_H
#define MODALCHECK_WITNESS_H

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "support/AddressTable.h"

class Kripke;
class Term;

// Why a formula of the normalised tree is false or unknown at world 0, as a tree of steps, top
// down: at most one witness per failing node and world, the shortest first. It evaluates the
// tree itself, with the same three-valued rules as the evaluation, and keeps every (node, world)
// result it computes, so that worlds reached along several paths are not searched again.
class Witness {
  public:
    enum class Kind {
        constant,    // a false constant
        literal,     // a literal, with the value of its variable in the world
        notAWorld,   // the world is not in the model
        conjunction, // children: the failing conjuncts
        disjunction, // children: every disjunct that is not true
        box,         // child: the operand at one successor where it fails
        diamond,     // children: the operand at the successors, none true
        shownAbove,  // the same node at the same world was explained already
        more,        // items of the list above left out
    };

    struct Step {
        Kind kind;
        unsigned depth;       // 0 for the root
        const Term* node;     // for `more`, the node whose list is cut
        uint32_t world;
        int value;            // CHECK_FALSE or CHECK_UNKNOWN; for `more`, unused
        bool throughEdge;     // reached from `from` through its successor number `index`
        uint32_t from;
        uint32_t index;
        uint64_t nbItems;     // children of a list, successors of a modal node, left-out items
        uint64_t nbFalse;     // of a list: children false
        uint64_t nbUnknown;   // of a list: children unknown
    };

    explicit Witness(const Kripke& model, std::size_t maxSteps = 40, std::size_t maxListed = 8);

    int valueOf(const Term* node, uint32_t world); // CHECK_*, as the evaluation gives it
    // The steps, in the order they are printed; none when the root is true at world 0.
    std::vector<Step> explain(const Term* root);

  private:
    struct Known {
        int8_t value;
        uint32_t length; // levels of the shortest witness below and including this step
    };
    struct KeyHash {
        std::size_t operator()(const std::pair<const Term*, uint32_t>& key) const {
            return std::hash<const void*>()(key.first) * 31 + key.second;
        }
    };
    using Key = std::pair<const Term*, uint32_t>;

    const Kripke& model;
    std::size_t maxSteps;
    std::size_t maxListed;
    AddressTable<Known> known;
    std::unordered_set<Key, KeyHash> explained;
    std::vector<Step> steps;

    Known compute(const Term* node, uint32_t world);
    Known computeModal(const Term* node, uint32_t world);
    Known computeList(const Term* node, uint32_t world);
    void explainAt(const Term* node, uint32_t world, unsigned depth, const Step& arrival);
    void explainList(const Term* node, uint32_t world, unsigned depth, int value);
    void explainModal(const Term* node, uint32_t world, unsigned depth, int value);
    bool full() const { return steps.size() >= maxSteps; }
    void addMore(const Term* node, uint32_t world, unsigned depth, uint64_t nbLeft);
};

#endif
