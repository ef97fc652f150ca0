#include "explain/Witness.h"

#include <algorithm>

#include "BooleanConstant.h"
#include "BooleanOperation.h"
#include "Kripke.h"
#include "ModalOperation.h"
#include "PropositionalVariable.h"

Witness::Witness(const Kripke& model, std::size_t maxSteps, std::size_t maxListed)
    : model(model), maxSteps(maxSteps), maxListed(maxListed) {}

int Witness::valueOf(const Term* node, uint32_t world) {
    return compute(node, world).value;
}

// One frame per level of the tree: the kinds with children have their own functions.
Witness::Known Witness::compute(const Term* node, uint32_t world) {
    if (const Known* found = known.find(node, world))
        return *found;
    Known result{CHECK_UNKNOWN, 1};
    if (const auto* literal = dynamic_cast<const PropositionalVariable*>(node)) {
        if (model.hasWorld(world)) {
            const int required = literal->negated ? -1 : 1;
            const int value = model.valueOf(world, literal->id);
            result.value = value == required ? CHECK_TRUE
                           : value + required == 0 ? CHECK_FALSE
                                                   : CHECK_UNKNOWN;
        }
    } else if (const auto* constant = dynamic_cast<const BooleanConstant*>(node)) {
        result.value = constant->value ? CHECK_TRUE : CHECK_FALSE;
    } else if (dynamic_cast<const ModalOperation*>(node) != nullptr) {
        result = computeModal(node, world);
    } else if (dynamic_cast<const BooleanOperation*>(node) != nullptr) {
        result = computeList(node, world);
    }
    known.put(node, world, result);
    return result;
}

Witness::Known Witness::computeList(const Term* node, uint32_t world) {
    const bool conjunction = static_cast<const BooleanOperation*>(node)->op == O_AND;
    bool anyFalse = false;
    bool anyUnknown = false;
    uint32_t shortestFalse = UINT32_MAX, shortestUnknown = UINT32_MAX, longest = 0;
    for (const Term* child : node->children) {
        const Known below = compute(child, world);
        if (below.value == CHECK_TRUE) {
            if (!conjunction)
                return Known{CHECK_TRUE, 0};
            continue;
        }
        longest = std::max(longest, below.length);
        if (below.value == CHECK_FALSE) {
            anyFalse = true;
            shortestFalse = std::min(shortestFalse, below.length);
        } else {
            anyUnknown = true;
            shortestUnknown = std::min(shortestUnknown, below.length);
        }
    }
    if (!conjunction) // every disjunct is shown
        return Known{int8_t(anyUnknown ? CHECK_UNKNOWN : CHECK_FALSE), 1 + longest};
    if (anyFalse)
        return Known{CHECK_FALSE, 1 + shortestFalse};
    if (anyUnknown)
        return Known{CHECK_UNKNOWN, 1 + shortestUnknown};
    return Known{CHECK_TRUE, 0};
}

Witness::Known Witness::computeModal(const Term* node, uint32_t world) {
    if (!model.hasWorld(world))
        return Known{CHECK_UNKNOWN, 1};
    const Term* operand = node->children[0];
    const Successors successors = model.successorsOf(world);
    if (static_cast<const ModalOperation*>(node)->op == O_DIAMOND) {
        uint32_t longest = 0; // every successor is shown
        for (uint32_t successor : successors) {
            const Known below = compute(operand, successor);
            if (below.value == CHECK_TRUE)
                return Known{CHECK_TRUE, 0};
            longest = std::max(longest, below.length);
        }
        return Known{CHECK_UNKNOWN, 1 + longest};
    }
    // A box takes the value of its first successor where the operand is not true.
    int value = CHECK_TRUE;
    uint32_t shortest[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
    for (uint32_t successor : successors) {
        const Known below = compute(operand, successor);
        if (value == CHECK_TRUE)
            value = below.value;
        shortest[below.value] = std::min(shortest[below.value], below.length);
    }
    return Known{int8_t(value), value == CHECK_TRUE ? 0 : 1 + shortest[value]};
}

std::vector<Witness::Step> Witness::explain(const Term* root) {
    steps.clear();
    explained.clear();
    if (root == nullptr || compute(root, 0).value == CHECK_TRUE)
        return steps;
    explainAt(root, 0, 0, Step{});
    return steps;
}

void Witness::explainAt(const Term* node, uint32_t world, unsigned depth, const Step& arrival) {
    Step step = arrival;
    step.node = node;
    step.world = world;
    step.depth = depth;
    step.value = compute(node, world).value;
    if (!explained.insert(Key(node, world)).second) {
        step.kind = Kind::shownAbove;
        steps.push_back(step);
        return;
    }
    const auto* modal = dynamic_cast<const ModalOperation*>(node);
    const auto* list = dynamic_cast<const BooleanOperation*>(node);
    if (dynamic_cast<const BooleanConstant*>(node) != nullptr) {
        step.kind = Kind::constant;
    } else if (!model.hasWorld(world) && list == nullptr) {
        step.kind = Kind::notAWorld;
    } else if (modal != nullptr) {
        step.kind = modal->op == O_DIAMOND ? Kind::diamond : Kind::box;
        step.nbItems = model.successorsOf(world).count;
    } else if (list != nullptr) {
        step.kind = list->op == O_AND ? Kind::conjunction : Kind::disjunction;
        step.nbItems = node->children.size();
        for (const Term* child : node->children) {
            const int value = compute(child, world).value;
            step.nbFalse += value == CHECK_FALSE ? 1 : 0;
            step.nbUnknown += value == CHECK_UNKNOWN ? 1 : 0;
        }
    } else {
        step.kind = Kind::literal;
    }
    steps.push_back(step);
    if (step.kind == Kind::conjunction || step.kind == Kind::disjunction)
        explainList(node, world, depth, step.value);
    else if (step.kind == Kind::box || step.kind == Kind::diamond)
        explainModal(node, world, depth, step.value);
}

void Witness::explainList(const Term* node, uint32_t world, unsigned depth, int value) {
    const bool conjunction = static_cast<const BooleanOperation*>(node)->op == O_AND;
    std::vector<std::pair<uint32_t, const Term*>> failing; // (length, child)
    for (const Term* child : node->children) {
        const Known below = compute(child, world);
        if (conjunction ? below.value == value : below.value != CHECK_TRUE)
            failing.emplace_back(below.length, child);
    }
    std::stable_sort(failing.begin(), failing.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < failing.size(); ++i) {
        if (full()) {
            addMore(node, world, depth + 1, failing.size() - i);
            return;
        }
        explainAt(failing[i].second, world, depth + 1, Step{});
    }
}

void Witness::explainModal(const Term* node, uint32_t world, unsigned depth, int value) {
    const Term* operand = node->children[0];
    const Successors successors = model.successorsOf(world);
    std::vector<std::pair<uint32_t, uint32_t>> shown; // (length, index of the successor)
    for (uint32_t i = 0; i < successors.count; ++i) {
        const Known below = compute(operand, successors.first[i]);
        if (static_cast<const ModalOperation*>(node)->op == O_DIAMOND || below.value == value)
            shown.emplace_back(below.length, i);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (static_cast<const ModalOperation*>(node)->op == O_BOX && !shown.empty())
        shown.resize(1); // one successor where the operand fails is enough
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (full() || i == maxListed) {
            addMore(node, world, depth + 1, shown.size() - i);
            return;
        }
        Step arrival{};
        arrival.throughEdge = true;
        arrival.from = world;
        arrival.index = shown[i].second;
        explainAt(operand, successors.first[shown[i].second], depth + 1, arrival);
    }
}

void Witness::addMore(const Term* node, uint32_t world, unsigned depth, uint64_t nbLeft) {
    Step step{};
    step.kind = Kind::more;
    step.node = node;
    step.world = world;
    step.depth = depth;
    step.nbItems = nbLeft;
    steps.push_back(step);
}
