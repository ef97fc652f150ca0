#include "decide/WorldEncoding.h"

#include <cadical.hpp>

#include <algorithm>

#include "decide/SearchGuard.h"

bool WorldEncoding::decides(Logic logic) {
    return logic == Logic::KB || logic == Logic::K5 || logic == Logic::KD45 || logic == Logic::S5;
}

WorldEncoding::WorldEncoding(const NnfFormula& formula, Logic logic)
    : formula(formula), logic(logic), guard(new SearchGuard), solver(new CaDiCaL::Solver) {
    solver->set("quiet", 1);
    solver->connect_terminator(guard.get());
}

WorldEncoding::~WorldEncoding() {
    solver->disconnect_terminator();
}

std::size_t WorldEncoding::memoryBound() const {
    return guard->memoryBound();
}

int WorldEncoding::fresh() {
    ++nbVariables;
    solver->phase(-nbVariables); // a node made true for nothing only asks for more worlds
    return nbVariables;
}

void WorldEncoding::clause(std::vector<int> literals) {
    for (int literal : literals)
        solver->add(literal);
    solver->add(0);
}

bool WorldEncoding::holds(int literal) const {
    return solver->val(literal) > 0;
}

// In S5 and KD45 world 0 has the cluster as its successors too.
bool WorldEncoding::sharesClusterModal(uint32_t world) const {
    return worlds[world].inCluster || logic == Logic::S5 || logic == Logic::KD45;
}

// Recursion follows the formula's nesting of junctions, which its reader has bounded.
int WorldEncoding::literalAt(uint32_t world, uint32_t node) {
    auto known = worlds[world].literalOf.find(node);
    if (known != worlds[world].literalOf.end())
        return known->second;
    const NnfFormula::Node& here = formula.node(node);
    int literal = 0;
    switch (here.kind) {
    case NnfFormula::TRUE:
    case NnfFormula::FALSE:
        literal = fresh();
        clause({here.kind == NnfFormula::TRUE ? literal : -literal});
        break;
    case NnfFormula::LITERAL: {
        auto atom = worlds[world].atomOf.find(here.atom);
        if (atom == worlds[world].atomOf.end())
            atom = worlds[world].atomOf.emplace(here.atom, fresh()).first;
        literal = here.positive ? atom->second : -atom->second;
        break;
    }
    case NnfFormula::AND:
    case NnfFormula::OR: {
        std::vector<int> operands;
        for (uint32_t child : here.children)
            operands.push_back(literalAt(world, child));
        literal = fresh();
        if (here.kind == NnfFormula::AND) {
            for (int operand : operands)
                clause({-literal, operand});
        } else {
            operands.push_back(-literal);
            clause(std::move(operands));
        }
        break;
    }
    default:
        literal = modalAt(world, node);
        break;
    }
    worlds[world].literalOf.emplace(node, literal);
    return literal;
}

// A box's operand is asked of the worlds it reaches by clauses added later, as jobs.
int WorldEncoding::modalAt(uint32_t world, uint32_t node) {
    const NnfFormula::Node& here = formula.node(node);
    const uint32_t operand = here.children[0];
    const bool box = here.kind == NnfFormula::BOX;
    if (sharesClusterModal(world)) {
        auto known = clusterModal.find(node);
        if (known != clusterModal.end())
            return known->second;
        const int literal = fresh();
        clusterModal.emplace(node, literal);
        if (!box) {
            clusterDiamonds.push_back(node);
            return literal;
        }
        clusterBoxes.push_back(node);
        for (uint32_t other = 0; other < worlds.size(); ++other)
            if (worlds[other].inCluster)
                jobs.push_back({{-literal}, other, operand});
        return literal;
    }
    const int literal = fresh();
    if (!box) {
        worlds[world].diamonds.push_back(node);
        return literal;
    }
    worlds[world].boxes.push_back(node);
    if (logic == Logic::KB && worlds[world].parent != none)
        jobs.push_back({{-literal}, worlds[world].parent, operand});
    // the successors met so far: a world of KB has its children, K5's world 0 those of the
    // cluster its diamonds found, each while its edge is there
    if (logic == Logic::KB)
        for (uint32_t child : worlds[world].children)
            jobs.push_back({{-literal, -worlds[child].edge}, child, operand});
    if (logic == Logic::K5)
        for (const auto& found : worlds[world].witness)
            jobs.push_back({{-literal, -worlds[found.second].edge}, found.second, operand});
    return literal;
}

// The clauses still to be added, each asking for its node at its world; stops early, with the
// reason, at the deadline or the memory bound, which the encoding alone may reach.
std::optional<WorldEncoding::Outcome> WorldEncoding::runJobs() {
    for (std::size_t done = 1; !jobs.empty(); ++done) {
        Job job = std::move(jobs.back());
        jobs.pop_back();
        job.literals.push_back(literalAt(job.world, job.node));
        clause(std::move(job.literals));
        if (done % 1024 == 0)
            if (std::optional<Outcome> stop = guard->reason())
                return stop;
    }
    return std::nullopt;
}

uint32_t WorldEncoding::addWorld(bool inCluster, uint32_t parent, int edge) {
    worlds.emplace_back();
    worlds.back().inCluster = inCluster;
    worlds.back().parent = parent;
    worlds.back().edge = edge;
    return uint32_t(worlds.size() - 1);
}

// A world of the cluster holds the operands of the cluster's boxes.
uint32_t WorldEncoding::addClusterWorld() {
    const uint32_t world = addWorld(true, none, 0);
    for (uint32_t box : clusterBoxes)
        jobs.push_back({{-clusterModal.at(box)}, world, formula.node(box).children[0]});
    return world;
}

// The diamonds of the assignment that no world meets, each with the world it holds at (for the
// cluster's diamonds, none); read before anything is added, which ends the assignment.
std::vector<std::pair<uint32_t, uint32_t>> WorldEncoding::unmet() const {
    const auto meets = [this](uint32_t world, uint32_t node) {
        auto literal = worlds[world].literalOf.find(node);
        return literal != worlds[world].literalOf.end() && holds(literal->second);
    };
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (uint32_t diamond : clusterDiamonds) {
        const uint32_t operand = formula.node(diamond).children[0];
        if (!holds(clusterModal.at(diamond)) || clusterWitness.count(diamond) != 0)
            continue;
        bool met = false;
        for (uint32_t world = 0; world < worlds.size() && !met; ++world)
            met = worlds[world].inCluster && meets(world, operand);
        if (!met)
            found.push_back({none, diamond});
    }
    for (uint32_t world = 0; world < worlds.size(); ++world) {
        if (sharesClusterModal(world))
            continue;
        const World& here = worlds[world];
        for (uint32_t diamond : here.diamonds) {
            const uint32_t operand = formula.node(diamond).children[0];
            if (!holds(here.literalOf.at(diamond)) || here.witness.count(diamond) != 0)
                continue;
            bool met = here.parent != none && meets(here.parent, operand);
            if (logic == Logic::K5) // world 0 reaches the witnesses of its diamonds that hold
                for (const auto& known : here.witness)
                    met = met || (holds(worlds[known.second].edge) && meets(known.second, operand));
            if (!met)
                found.push_back({world, diamond});
        }
    }
    return found;
}

// Gives a world to each diamond of the assignment that no world meets; whether it gave any.
bool WorldEncoding::expand() {
    const std::vector<std::pair<uint32_t, uint32_t>> needed = unmet();
    for (const auto& [world, diamond] : needed) {
        if (worlds.size() > mostWorlds)
            break; // the caller stops there
        const uint32_t operand = formula.node(diamond).children[0];
        if (world == none) { // a world of the cluster
            const int literal = clusterModal.at(diamond);
            const uint32_t witness = addClusterWorld();
            clusterWitness.emplace(diamond, witness);
            jobs.push_back({{-literal}, witness, operand});
            continue;
        }
        const int literal = worlds[world].literalOf.at(diamond);
        uint32_t witness = none;
        if (logic == Logic::K5) { // world 0 reaches it, in the cluster, while the diamond holds
            witness = addClusterWorld();
            worlds[witness].edge = literal;
        } else { // KB: a child, reached while its edge is there; the parent may meet it instead
            const int edge = fresh();
            witness = addWorld(false, world, edge);
            worlds[world].children.push_back(witness);
            if (worlds[world].parent != none)
                jobs.push_back({{-literal, edge}, worlds[world].parent, operand});
            else
                clause({-literal, edge});
        }
        const int edge = worlds[witness].edge;
        worlds[world].witness.emplace(diamond, witness);
        jobs.push_back({{-edge}, witness, operand});
        for (uint32_t box : worlds[world].boxes)
            jobs.push_back({{-worlds[world].literalOf.at(box), -edge}, witness,
                            formula.node(box).children[0]});
    }
    return !needed.empty();
}

WorldEncoding::Outcome WorldEncoding::decide(const Limits& limits) {
    guard->restart(limits);
    if (worlds.empty()) {
        if (logic == Logic::S5)
            addClusterWorld();
        else
            addWorld(false, none, 0);
        if (logic == Logic::KD45)
            addClusterWorld(); // the cluster is not empty
        clause({literalAt(0, formula.root)});
    }
    for (;;) {
        if (std::optional<Outcome> stop = runJobs())
            return *stop;
        const int result = solver->solve();
        if (result == 20)
            return Outcome::UNSATISFIABLE;
        if (result == 0)
            return guard->reason().value_or(Outcome::OUT_OF_TIME);
        mostWorlds = limits.mostWorlds;
        if (!expand()) {
            keepModel();
            return Outcome::SATISFIABLE;
        }
        if (worlds.size() > limits.mostWorlds)
            return Outcome::TOO_MANY_WORLDS;
        if (std::optional<Outcome> stop = guard->reason())
            return *stop;
    }
}

// The worlds the assignment keeps, world 0 first, with the relation of the logic's shape.
void WorldEncoding::keepModel() {
    std::vector<uint32_t> kept{0};
    std::vector<std::vector<uint32_t>> edges(1); // by place in kept, of old numbers
    std::vector<uint32_t> cluster;
    for (uint32_t world = 0; world < worlds.size(); ++world)
        if (worlds[world].inCluster)
            cluster.push_back(world);
    if (logic == Logic::KB) {
        for (std::size_t next = 0; next < kept.size(); ++next) {
            const World& here = worlds[kept[next]];
            if (here.parent != none)
                edges[next].push_back(here.parent);
            for (uint32_t child : here.children)
                if (holds(worlds[child].edge)) {
                    edges[next].push_back(child);
                    kept.push_back(child);
                    edges.emplace_back();
                }
        }
    } else {
        if (logic == Logic::K5) {
            for (uint32_t world : cluster)
                if (worlds[world].edge != 0 && holds(worlds[world].edge))
                    edges[0].push_back(world);
            if (edges[0].empty())
                cluster.clear(); // world 0 reaches none of it
        } else if (logic == Logic::KD45) {
            edges[0] = cluster;
        }
        for (uint32_t world : cluster) {
            std::size_t place = 0; // S5: world 0 is of the cluster
            if (world != 0) {
                kept.push_back(world);
                edges.emplace_back();
                place = kept.size() - 1;
            }
            edges[place] = cluster;
        }
    }
    std::unordered_map<uint32_t, uint32_t> number;
    for (uint32_t place = 0; place < kept.size(); ++place)
        number.emplace(kept[place], place);
    found.worlds.assign(kept.size(), DecidedModel::World());
    for (uint32_t place = 0; place < kept.size(); ++place) {
        DecidedModel::World& world = found.worlds[place];
        for (const auto& atom : worlds[kept[place]].atomOf)
            world.values.push_back({atom.first, holds(atom.second)});
        std::sort(world.values.begin(), world.values.end(),
                  [](const DecidedModel::Value& a, const DecidedModel::Value& b) {
                      return a.atom < b.atom;
                  });
        for (uint32_t target : edges[place])
            world.successors.push_back(number.at(target));
        std::sort(world.successors.begin(), world.successors.end());
    }
}
