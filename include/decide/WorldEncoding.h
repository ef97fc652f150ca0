#ifndef MODALCHECK_WORLDENCODING_H
#define MODALCHECK_WORLDENCODING_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "decide/DecidedModel.h"
#include "decide/Decision.h"
#include "decide/NnfFormula.h"
#include "logic/Logic.h"

class SearchGuard;
namespace CaDiCaL {
class Solver;
}

// Decides satisfiability in KB, K5, KD45 and S5, whose models can be given a shape known in
// advance, by one SAT problem over all the worlds of such a model: every world has a variable
// for each node that holds there (in negation normal form, a variable implies its node), and
// worlds are added as the diamonds of an assignment ask for them, until an assignment needs no
// more or none is left. The shapes:
//   S5: one cluster, each of its worlds an edge to each, world 0 among them;
//   KD45: world 0 and a cluster of at least one world, world 0 an edge to each of the cluster;
//   K5: world 0 and a cluster, world 0 an edge to those of the cluster its diamonds need;
//   KB: a tree whose edges go both ways, a diamond met at the parent or at a child of its own.
// In a cluster a box or diamond means the same at every world, and has one variable for all.
class WorldEncoding {
  public:
    using Outcome = Decision::Outcome;
    using Limits = Decision::Limits;

    static bool decides(Logic logic); // KB, K5, KD45 and S5

    WorldEncoding(const NnfFormula& formula, Logic logic);
    ~WorldEncoding();
    WorldEncoding(const WorldEncoding&) = delete;
    WorldEncoding& operator=(const WorldEncoding&) = delete;

    Outcome decide(const Limits& limits);
    const DecidedModel& model() const { return found; } // after SATISFIABLE: world 0 is the root
    std::size_t memoryBound() const;                     // in bytes, as the decision had it

  private:
    static constexpr uint32_t none = UINT32_MAX;
    struct World {
        bool inCluster = false;
        uint32_t parent = none; // KB: the world it is a child of
        int edge = 0;           // KB: the variable of the edge from its parent; K5: from world 0
        std::unordered_map<uint32_t, int> literalOf; // the nodes encoded here
        std::unordered_map<int32_t, int> atomOf;
        std::vector<uint32_t> boxes, diamonds;          // of its own modal variables
        std::unordered_map<uint32_t, uint32_t> witness; // a diamond and the world met for it
        std::vector<uint32_t> children;                 // KB
    };
    // A clause still to be added: the literals, and the node at a world whose literal ends it.
    struct Job {
        std::vector<int> literals;
        uint32_t world;
        uint32_t node;
    };

    const NnfFormula& formula;
    Logic logic;
    std::unique_ptr<SearchGuard> guard;
    std::unique_ptr<CaDiCaL::Solver> solver;
    int nbVariables = 0;
    std::vector<World> worlds;                      // world 0 is the root
    std::unordered_map<uint32_t, int> clusterModal; // the boxes and diamonds of the cluster
    std::vector<uint32_t> clusterBoxes, clusterDiamonds;
    std::unordered_map<uint32_t, uint32_t> clusterWitness;
    std::vector<Job> jobs;
    std::size_t mostWorlds = 0; // as the decision has it
    DecidedModel found;

    int fresh();
    bool sharesClusterModal(uint32_t world) const;
    int literalAt(uint32_t world, uint32_t node);
    int modalAt(uint32_t world, uint32_t node);
    void clause(std::vector<int> literals);
    std::optional<Outcome> runJobs();
    uint32_t addWorld(bool inCluster, uint32_t parent, int edge);
    uint32_t addClusterWorld();
    std::vector<std::pair<uint32_t, uint32_t>> unmet() const;
    bool expand();
    bool holds(int literal) const;
    void keepModel();
};

#endif
