#ifndef MODALCHECK_MODALDECIDER_H
#define MODALCHECK_MODALDECIDER_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "decide/DecidedModel.h"
#include "decide/NnfFormula.h"

// Decides satisfiability in K (one accessibility relation) by a search over world labels, the
// sets of subformulas a world must satisfy. An incremental SAT solver per distance from the
// root holds the propositional part of the nodes met there, with boxes and diamonds as atoms;
// a label is solved under assumptions. When a diamond of the chosen assignment cannot be given
// a successor, the failed part of the successor's label becomes a clause that holds at every
// world, so the other worlds at that distance learn it. Satisfiable labels are kept with the
// world built for them and shared by later edges; unsatisfiable ones with their failed part.
class ModalDecider {
  public:
    enum class Outcome { UNSATISFIABLE, SATISFIABLE, OUT_OF_TIME, TOO_MANY_WORLDS, OUT_OF_MEMORY };

    struct Limits {
        using Clock = std::chrono::steady_clock;
        Clock::time_point deadline = Clock::time_point::max();
        std::size_t mostWorlds = 1000000; // the search gives up once it has built as many
        std::size_t mostBytes = 0; // or once it has taken as much memory (0: MemoryGauge's default)
    };

    explicit ModalDecider(const NnfFormula& formula);
    ~ModalDecider();
    ModalDecider(const ModalDecider&) = delete;
    ModalDecider& operator=(const ModalDecider&) = delete;

    Outcome decide(const Limits& limits);
    const DecidedModel& model() const { return found; } // after SATISFIABLE: world 0 is the root
    std::size_t memoryBound() const; // in bytes, as the last decision had it

  private:
    using Label = std::vector<uint32_t>; // node numbers, sorted, without repetitions
    enum class Search { SATISFIED, FAILED };
    struct Stop {
        Outcome outcome;
    };
    struct Requirements {
        std::vector<uint32_t> boxes;
        std::vector<uint32_t> diamonds;
    };
    class Guard;
    struct Level;

    const NnfFormula& formula;
    std::unique_ptr<Guard> guard;
    std::vector<std::unique_ptr<Level>> levels; // by distance from the root
    std::map<Label, uint32_t> satisfiedLabels;  // a label and the world built for it
    std::map<Label, Label> failedLabels;        // a label and its failed part
    std::vector<DecidedModel::World> built;     // in the order they were built
    std::vector<uint32_t> stamp;                // per node, for the walks below
    uint32_t walk = 0;
    Limits limits;
    DecidedModel found;

    Level& levelAt(std::size_t distance);
    int literalIn(Level& level, uint32_t id);
    void encode(Level& level, uint32_t id);
    Search satisfy(const Label& label, std::size_t distance, Label& failedPart, uint32_t& world);
    Requirements justify(Level& level, const Label& label);
    std::vector<DecidedModel::Value> valuesFor(Level& level, const Label& label);
    void learn(Level& level, uint32_t diamond, const std::vector<uint32_t>& boxes,
               const Label& failedPart);
    void keepFrom(uint32_t rootWorld);
    bool holds(Level& level, uint32_t node);
    template <class Visit>
    void walkFrom(const Label& label, Visit visit);
};

#endif
