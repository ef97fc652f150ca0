#ifndef MODALCHECK_WITNESS_H
#define MODALCHECK_WITNESS_H

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "support/AddressTable.h"

class Evaluation;
class Kripke;
class Term;

// Why a formula of the normalised tree is false or unknown at world 0, as a tree of steps, top
// down, down to the literals (or constants, or worlds without the successor a diamond needs)
// that decide it. Every value it shows is the evaluation's own: it asks checkBranch. A chain of
// nested conjunctions (or disjunctions) is one step over the chain's operands. A node failing at
// a world is explained once. The budget cuts breadth only: the first failing item of every list
// is always explained, the others while fewer than nbSteps steps are written (a leaf, whatever
// the steps), up to nbListed of a list; the rest of a list is counted in one step.
class Witness {
  public:
    enum class Kind {
        constant,    // a false constant
        literal,     // a literal, with the value of its variable in the world
        notAWorld,   // the world is not in the model
        conjunction, // children: the failing operands
        disjunction, // children: every operand, none of them true
        box,         // child: the operand at the first successor where it fails as the box does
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
        uint64_t nbItems;     // operands of a list, successors of a modal node, left-out items
        uint64_t nbFalse;     // of a list: operands false
        uint64_t nbUnknown;   // of a list: operands unknown
    };

    struct Budget {
        std::size_t nbSteps = 40;
        std::size_t nbListed = 8;
    };
    static constexpr std::size_t noLimit = SIZE_MAX;

    Witness(const Kripke& model, Budget budget);
    explicit Witness(const Kripke& model) : Witness(model, Budget{}) {}
    Witness(const Witness&) = delete;
    Witness& operator=(const Witness&) = delete;

    // The steps, in the order they are printed; none when the root is true at world 0. The
    // failure record is left as it was. It evaluates with results kept at worlds reached
    // twice, as a run does, in a store of its own while it runs.
    std::vector<Step> explain(const Term* root);
    // The same, when the run's evaluation gave the root's value at world 0 already.
    std::vector<Step> explain(const Term* root, int rootValue);

    // The operands of a conjunction or disjunction: its children, and in place of a child with
    // the same operator, that child's operands.
    static std::vector<const Term*> operandsOf(const Term* list);

  private:
    struct KeyHash {
        std::size_t operator()(const std::pair<const Term*, uint32_t>& key) const {
            return std::hash<const void*>()(key.first) * 31 + key.second;
        }
    };
    using Key = std::pair<const Term*, uint32_t>;

    const Kripke& model;
    Budget budget;
    Evaluation* evaluation = nullptr; // while explain runs
    AddressTable<int8_t> values; // of the pairs this witness asked about
    std::unordered_set<Key, KeyHash> explained;
    std::vector<Step> steps;

    int valueOf(const Term* node, uint32_t world, bool reached); // remembered
    int evaluate(const Term* node, uint32_t world, bool reached);
    void explainAt(const Term* node, uint32_t world, unsigned depth, const Step& arrival);
    void explainList(const Term* node, uint32_t world, unsigned depth, Step& step);
    void explainModal(const Term* node, uint32_t world, unsigned depth, const Step& step);
    int rankOf(const Term* node, uint32_t world);
    bool listsMore(std::size_t nbShown, bool leaf) const;
    // The successors of a diamond looked at for those where the operand is false: the listing
    // stops much sooner, and a world of many successors costs no more than that many.
    static constexpr std::size_t lookedAhead = 1024;
    void addMore(const Term* node, uint32_t world, unsigned depth, uint64_t nbLeft);
};

#endif
