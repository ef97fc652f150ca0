#include "decide/ModalDecider.h"

#include <cadical.hpp>

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "decide/SearchGuard.h"

namespace {

// What choosing an operand of a disjunction asks of the worlds: nothing, more of this world,
// all successors, a new successor.
int costOf(NnfFormula::Kind kind) {
    switch (kind) {
    case NnfFormula::TRUE:
    case NnfFormula::LITERAL:
        return 0;
    case NnfFormula::AND:
    case NnfFormula::OR:
        return 1;
    case NnfFormula::BOX:
        return 2;
    default:
        return 3;
    }
}

} // namespace

// The worlds at one distance from the root share a solver: their labels come from the same part
// of the formula, and a clause learnt for one of them serves the others.
struct ModalDecider::Level {
    CaDiCaL::Solver solver;
    std::unordered_map<uint32_t, int> literalOf; // the nodes encoded so far
    std::unordered_map<int32_t, int> atomVariables;
    int nbVariables = 0;
};

ModalDecider::ModalDecider(const NnfFormula& formula, Logic logic)
    : formula(formula), guard(new SearchGuard) {
    rules.serial = logic == Logic::KD;
    rules.reflexive = logic == Logic::KT || logic == Logic::S4;
    rules.transitive = logic == Logic::K4 || logic == Logic::S4;
    stamp.assign(formula.size(), 0);
}

ModalDecider::~ModalDecider() {
    for (const std::unique_ptr<Level>& level : levels)
        level->solver.disconnect_terminator();
}

// Distances far apart share a solver, so that a deep formula does not take a solver per level;
// the clauses of one level hold at every world, so sharing changes no answer.
ModalDecider::Level& ModalDecider::levelAt(std::size_t distance) {
    constexpr std::size_t mostLevels = 1024;
    // where a box holds at its own world or passes on, a world asks for the operands of its
    // boxes and their boxes too: one solver for all distances encodes them once
    distance = rules.reflexive || rules.transitive ? 0 : distance % mostLevels;
    while (levels.size() <= distance) {
        levels.emplace_back(new Level);
        CaDiCaL::Solver& solver = levels.back()->solver;
        solver.set("quiet", 1);
        solver.set("lucky", 0); // a pass over every variable at every call
        solver.connect_terminator(guard.get());
    }
    return *levels[distance];
}

int ModalDecider::literalIn(Level& level, uint32_t id) {
    auto known = level.literalOf.find(id);
    if (known != level.literalOf.end())
        return known->second;
    encode(level, id);
    return level.literalOf.at(id);
}

// Gives the node and what it says at its own world a variable, each with a clause that the
// variable implies it; in negation normal form every node occurs positively, so the one
// direction is enough. A box or diamond is an atom here: its operand belongs to other worlds.
void ModalDecider::encode(Level& level, uint32_t top) {
    std::vector<uint32_t> fresh;
    std::vector<uint32_t> pending{top};
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        if (level.literalOf.count(id) != 0)
            continue;
        const NnfFormula::Node& node = formula.node(id);
        if (node.kind == NnfFormula::LITERAL) {
            auto atom = level.atomVariables.emplace(node.atom, level.nbVariables + 1);
            if (atom.second)
                ++level.nbVariables;
            level.literalOf[id] = node.positive ? atom.first->second : -atom.first->second;
            continue;
        }
        level.literalOf[id] = ++level.nbVariables;
        level.solver.phase(-level.nbVariables); // a node made true for nothing only adds work
        fresh.push_back(id);
        if (node.kind == NnfFormula::AND || node.kind == NnfFormula::OR ||
            (node.kind == NnfFormula::BOX && rules.reflexive))
            pending.insert(pending.end(), node.children.begin(), node.children.end());
    }
    CaDiCaL::Solver& solver = level.solver;
    for (uint32_t id : fresh) {
        const NnfFormula::Node& node = formula.node(id);
        const int self = level.literalOf[id];
        switch (node.kind) {
        case NnfFormula::TRUE:
        case NnfFormula::FALSE:
            solver.add(node.kind == NnfFormula::TRUE ? self : -self);
            solver.add(0);
            break;
        case NnfFormula::AND:
            for (uint32_t child : node.children) {
                solver.add(-self);
                solver.add(level.literalOf[child]);
                solver.add(0);
            }
            break;
        case NnfFormula::OR:
            solver.add(-self);
            for (uint32_t child : node.children)
                solver.add(level.literalOf[child]);
            solver.add(0);
            break;
        case NnfFormula::BOX:
            if (rules.reflexive) { // the world is its own successor
                solver.add(-self);
                solver.add(level.literalOf[node.children[0]]);
                solver.add(0);
            }
            break;
        default:
            break;
        }
    }
}

ModalDecider::Outcome ModalDecider::decide(const Limits& given) {
    limits = given;
    guard->restart(limits);
    openLabels.clear();
    try {
        Label failedPart;
        Reached reached;
        if (satisfy(Label{formula.root}, 0, failedPart, reached) == Search::FAILED)
            return Outcome::UNSATISFIABLE;
        keepFrom(reached.world);
        return Outcome::SATISFIABLE;
    } catch (const Stop& stop) {
        return stop.outcome;
    }
}

std::size_t ModalDecider::memoryBound() const {
    return guard->memoryBound();
}

// A diamond met at its own world, where the world is its own successor and holds the operand.
bool ModalDecider::metHere(Level& level, uint32_t diamond) {
    if (!rules.reflexive)
        return false;
    auto operand = level.literalOf.find(formula.node(diamond).children[0]);
    return operand != level.literalOf.end() && level.solver.val(operand->second) > 0;
}

bool ModalDecider::holds(Level& level, uint32_t node) {
    return level.solver.val(level.literalOf.at(node)) > 0;
}

// Visits every node reached from the label once; visit pushes the operands to go on with.
template <class Visit>
void ModalDecider::walkFrom(const Label& label, Visit visit) {
    if (++walk == 0) {
        std::fill(stamp.begin(), stamp.end(), 0);
        walk = 1;
    }
    std::vector<uint32_t> pending(label.begin(), label.end());
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        if (stamp[id] == walk)
            continue;
        stamp[id] = walk;
        visit(id, formula.node(id), pending);
    }
}

// The boxes and diamonds that the solver's assignment needs to make the label true: all
// operands of a conjunction, the cheapest true operand of a disjunction.
ModalDecider::Requirements ModalDecider::justify(Level& level, const Label& label) {
    Requirements needed;
    walkFrom(label, [&](uint32_t id, const NnfFormula::Node& node,
                        std::vector<uint32_t>& pending) {
        switch (node.kind) {
        case NnfFormula::AND:
            pending.insert(pending.end(), node.children.begin(), node.children.end());
            break;
        case NnfFormula::OR: {
            uint32_t chosen = node.children[0];
            int cheapest = 4;
            for (uint32_t child : node.children) {
                const int cost = costOf(formula.node(child).kind);
                if (cost < cheapest && holds(level, child)) {
                    chosen = child;
                    cheapest = cost;
                }
            }
            pending.push_back(chosen);
            break;
        }
        case NnfFormula::BOX:
            needed.boxes.push_back(id);
            if (rules.reflexive)
                pending.push_back(node.children[0]);
            break;
        case NnfFormula::DIAMOND:
            if (metHere(level, id))
                pending.push_back(node.children[0]);
            else
                needed.diamonds.push_back(id);
            break;
        default:
            break;
        }
    });
    return needed;
}

// The solver's values of the atoms that the label reads at its own world.
std::vector<DecidedModel::Value> ModalDecider::valuesFor(Level& level, const Label& label) {
    std::vector<DecidedModel::Value> values;
    walkFrom(label, [&](uint32_t id, const NnfFormula::Node& node,
                        std::vector<uint32_t>& pending) {
        if (node.kind == NnfFormula::AND || node.kind == NnfFormula::OR ||
            (node.kind == NnfFormula::BOX && rules.reflexive) ||
            (node.kind == NnfFormula::DIAMOND && metHere(level, id)))
            pending.insert(pending.end(), node.children.begin(), node.children.end());
        else if (node.kind == NnfFormula::LITERAL)
            values.push_back({node.atom, holds(level, id) == node.positive});
    });
    const auto byAtom = [](const DecidedModel::Value& a, const DecidedModel::Value& b) {
        return a.atom < b.atom;
    };
    const auto sameAtom = [](const DecidedModel::Value& a, const DecidedModel::Value& b) {
        return a.atom == b.atom;
    };
    std::sort(values.begin(), values.end(), byAtom);
    values.erase(std::unique(values.begin(), values.end(), sameAtom), values.end());
    return values;
}

// At any world, the diamond and the boxes whose operands (or, where boxes pass on, the boxes
// themselves) make up the failed part cannot all hold: a successor would have to satisfy that
// part. Without a diamond, the successor every world has in KD.
void ModalDecider::learn(Level& level, uint32_t diamond, const std::vector<uint32_t>& boxes,
                         const Label& failedPart) {
    CaDiCaL::Solver& solver = level.solver;
    const auto failed = [&failedPart](uint32_t node) {
        return std::binary_search(failedPart.begin(), failedPart.end(), node);
    };
    if (diamond != noDiamond)
        solver.add(-level.literalOf.at(diamond));
    for (uint32_t box : boxes)
        if (failed(formula.node(box).children[0]) || (rules.transitive && failed(box)))
            solver.add(-level.literalOf.at(box));
    solver.add(0);
}

// What every successor's label holds: the boxes' operands, and the boxes where they pass on (in
// S4 the operands follow from the boxes at the successor itself).
ModalDecider::Label ModalDecider::successorBase(const Requirements& needed) const {
    Label base;
    for (uint32_t box : needed.boxes) {
        if (!(rules.transitive && rules.reflexive))
            base.push_back(formula.node(box).children[0]);
        if (rules.transitive)
            base.push_back(box);
    }
    return base;
}

uint32_t ModalDecider::idle() {
    if (idleWorld == unconditional) {
        idleWorld = uint32_t(built.size());
        built.push_back(DecidedModel::World{{}, {idleWorld}});
    }
    return idleWorld;
}

// Recursion goes one level per world on the way from the root, which the caller's stack must
// hold: the modal depth of the formula, or in K4 and S4 the labels met before a loop.
ModalDecider::Search ModalDecider::satisfy(const Label& label, std::size_t distance,
                                           Label& failedPart, Reached& reached) {
    reached.dependsOn = unconditional;
    auto known = satisfiedLabels.find(label);
    if (known != satisfiedLabels.end()) {
        reached.world = known->second;
        return Search::SATISFIED;
    }
    auto failed = failedLabels.find(label);
    if (failed != failedLabels.end()) {
        failedPart = failed->second;
        return Search::FAILED;
    }
    if (label.empty() && rules.serial) {
        reached.world = idle();
        return Search::SATISFIED;
    }
    if (!rules.transitive)
        return solve(label, distance, failedPart, reached);
    auto open = openLabels.find(label);
    if (open != openLabels.end()) { // an edge back: the world satisfies the label once solved
        reached = Reached{open->second.world, open->second.depth};
        return Search::SATISFIED;
    }
    // the world's number is known before it is built, for the edges back to it
    const uint32_t depth = uint32_t(openLabels.size());
    openLabels.emplace(label, Open{depth, uint32_t(built.size())});
    built.emplace_back();
    const Search search = solve(label, distance, failedPart, reached);
    openLabels.erase(label);
    return search;
}

// The label solved at a world: an assignment of the SAT solver, then a successor for each of the
// diamonds it needs, again until all have one or the label has no assignment left.
ModalDecider::Search ModalDecider::solve(const Label& label, std::size_t distance,
                                         Label& failedPart, Reached& reached) {
    Level& level = levelAt(distance);
    std::vector<int> assumptions;
    for (uint32_t id : label)
        assumptions.push_back(literalIn(level, id));
    for (;;) {
        for (int literal : assumptions)
            level.solver.assume(literal);
        const int result = level.solver.solve();
        if (result == 0)
            throw Stop{guard->reason().value_or(Outcome::OUT_OF_TIME)};
        if (result == 20) {
            failedPart.clear();
            for (std::size_t i = 0; i < label.size(); ++i)
                if (level.solver.failed(assumptions[i]))
                    failedPart.push_back(label[i]);
            failedLabels.emplace(label, failedPart);
            return Search::FAILED;
        }
        Requirements needed = justify(level, label);
        DecidedModel::World here;
        here.values = valuesFor(level, label);
        const Label base = successorBase(needed);
        std::vector<uint32_t>& diamonds = needed.diamonds;
        if (rules.serial && diamonds.empty())
            diamonds.push_back(noDiamond);
        uint32_t dependsOn = unconditional;
        bool allReached = true;
        for (uint32_t diamond : diamonds) {
            Label successor = base;
            if (diamond != noDiamond)
                successor.push_back(formula.node(diamond).children[0]);
            std::sort(successor.begin(), successor.end());
            successor.erase(std::unique(successor.begin(), successor.end()), successor.end());
            Label failedBelow;
            Reached below;
            // every diamond is tried, so that one round learns all that this choice teaches
            if (satisfy(successor, distance + 1, failedBelow, below) == Search::FAILED) {
                learn(level, diamond, needed.boxes, failedBelow);
                allReached = false;
            } else {
                here.successors.push_back(below.world);
                dependsOn = std::min(dependsOn, below.dependsOn);
            }
        }
        if (!allReached)
            continue;
        if (std::optional<Outcome> stop = guard->reason())
            throw Stop{*stop};
        if (built.size() >= limits.mostWorlds)
            throw Stop{Outcome::TOO_MANY_WORLDS};
        std::sort(here.successors.begin(), here.successors.end());
        here.successors.erase(std::unique(here.successors.begin(), here.successors.end()),
                              here.successors.end());
        if (rules.transitive) {
            // a world that leads back only to its own label depends on nothing still open
            const Open& open = openLabels.at(label);
            reached.world = open.world;
            reached.dependsOn = dependsOn < open.depth ? dependsOn : unconditional;
            built[open.world] = std::move(here);
        } else {
            reached.world = uint32_t(built.size());
            built.push_back(std::move(here));
        }
        // a world that leads back to an open label stands only while that label is solved
        if (reached.dependsOn == unconditional)
            satisfiedLabels.emplace(label, reached.world);
        return Search::SATISFIED;
    }
}

// The worlds reachable from the root, numbered breadth first from 0 at the root.
void ModalDecider::keepFrom(uint32_t rootWorld) {
    std::vector<uint32_t> number(built.size(), UINT32_MAX);
    std::vector<uint32_t> order{rootWorld};
    number[rootWorld] = 0;
    for (std::size_t next = 0; next < order.size(); ++next)
        for (uint32_t successor : built[order[next]].successors)
            if (number[successor] == UINT32_MAX) {
                number[successor] = uint32_t(order.size());
                order.push_back(successor);
            }
    found.worlds.clear();
    for (uint32_t old : order) {
        DecidedModel::World world = std::move(built[old]);
        for (uint32_t& successor : world.successors)
            successor = number[successor];
        found.worlds.push_back(std::move(world));
    }
    built.clear();
    idleWorld = unconditional;
    satisfiedLabels.clear();
    failedLabels.clear();
}
