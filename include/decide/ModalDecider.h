#ifndef MODALCHECK_MODALDECIDER_H
#define MODALCHECK_MODALDECIDER_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "decide/DecidedModel.h"
#include "decide/Decision.h"
#include "decide/NnfFormula.h"
#include "logic/Logic.h"

class SearchGuard;

// Decides satisfiability in K, KD, KT, K4 or S4 by a search over world labels, the sets of
// subformulas a world must satisfy. An incremental SAT solver per distance from the root holds
// the propositional part of the nodes met there, with boxes and diamonds as atoms; a label is
// solved under assumptions. When a diamond of the chosen assignment cannot be given a successor,
// the failed part of the successor's label becomes a clause that holds at every world, so the
// other worlds at that distance learn it. Satisfiable labels are kept with the world built for
// them and shared by later edges; unsatisfiable ones with their failed part.
// The logics beyond K change the rules: in KD a world without diamonds still has a successor
// for its boxes; in KT and S4 a box holds at its own world, and a diamond whose operand does is
// met there; in K4 and S4 a successor's label holds the boxes themselves besides their operands,
// and a label met again on the way from the root is that world again, an edge back. In KT, K4
// and S4 a world asks for the operands of its boxes, and of their boxes, where it is: one SAT
// solver serves all distances. The model is the one of the rules; closing its relation under
// the logic's conditions is left to the caller.
class ModalDecider {
  public:
    using Outcome = Decision::Outcome;
    using Limits = Decision::Limits;

    explicit ModalDecider(const NnfFormula& formula, Logic logic = Logic::K);
    ~ModalDecider();
    ModalDecider(const ModalDecider&) = delete;
    ModalDecider& operator=(const ModalDecider&) = delete;

    Outcome decide(const Limits& limits);
    const DecidedModel& model() const { return found; } // after SATISFIABLE: world 0 is the root
    std::size_t memoryBound() const; // in bytes, as the last decision had it

  private:
    using Label = std::vector<uint32_t>; // node numbers, sorted, without repetitions
    enum class Search { SATISFIED, FAILED };
    static constexpr uint32_t unconditional = UINT32_MAX;
    static constexpr uint32_t noDiamond = UINT32_MAX;
    struct Stop {
        Outcome outcome;
    };
    struct Requirements {
        std::vector<uint32_t> boxes;
        std::vector<uint32_t> diamonds;
    };
    struct Rules {
        bool serial = false;     // a world without diamonds has a successor all the same
        bool reflexive = false;  // a box holds at its own world, a diamond may be met there
        bool transitive = false; // boxes pass to successors, and labels met again are loops
    };
    struct Open {                // a label on the way from the root to the world solved now
        uint32_t depth;          // its place on the way
        uint32_t world;          // the number its world will have
    };
    struct Reached {             // what satisfying a label came to
        uint32_t world = 0;
        uint32_t dependsOn = unconditional; // the shallowest open label its world leads back to
    };
    struct Level;

    const NnfFormula& formula;
    Rules rules;
    std::unique_ptr<SearchGuard> guard;
    std::vector<std::unique_ptr<Level>> levels; // by distance from the root
    std::map<Label, uint32_t> satisfiedLabels;  // a label and the world built for it
    std::map<Label, Label> failedLabels;        // a label and its failed part
    std::map<Label, Open> openLabels;           // the labels on the way from the root
    std::vector<DecidedModel::World> built;     // in the order they were built
    uint32_t idleWorld = unconditional;         // KD: the world of an empty label, its own successor
    std::vector<uint32_t> stamp;                // per node, for the walks below
    uint32_t walk = 0;
    Limits limits;
    DecidedModel found;

    Level& levelAt(std::size_t distance);
    int literalIn(Level& level, uint32_t id);
    void encode(Level& level, uint32_t id);
    Search satisfy(const Label& label, std::size_t distance, Label& failedPart, Reached& reached);
    Search solve(const Label& label, std::size_t distance, Label& failedPart, Reached& reached);
    Requirements justify(Level& level, const Label& label);
    bool metHere(Level& level, uint32_t diamond);
    std::vector<DecidedModel::Value> valuesFor(Level& level, const Label& label);
    Label successorBase(const Requirements& needed) const;
    void learn(Level& level, uint32_t diamond, const std::vector<uint32_t>& boxes,
               const Label& failedPart);
    uint32_t idle();
    void keepFrom(uint32_t rootWorld);
    bool holds(Level& level, uint32_t node);
    template <class Visit>
    void walkFrom(const Label& label, Visit visit);
};

#endif
