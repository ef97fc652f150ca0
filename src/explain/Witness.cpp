#include "explain/Witness.h"

#include <algorithm>

#include "BooleanConstant.h"
#include "evaluate/Evaluation.h"
#include "evaluate/ResultStore.h"
#include "BooleanOperation.h"
#include "Kripke.h"
#include "ModalOperation.h"
#include "PropositionalVariable.h"

namespace {

// Restores the failure record when it goes: the witness evaluates sub-formulas anew, and the
// record stays what the run's evaluation left.
class KeptRecord {
  public:
    KeptRecord() : node(Term::nodeReason), world(Term::worldReason), code(Term::code) {}
    ~KeptRecord() {
        Term::nodeReason = node;
        Term::worldReason = world;
        Term::code = code;
    }
    KeptRecord(const KeptRecord&) = delete;
    KeptRecord& operator=(const KeptRecord&) = delete;

  private:
    const Term* node;
    uint32_t world;
    int code;
};

bool isLeaf(const Term* node) {
    return node->children.empty();
}

} // namespace

Witness::Witness(const Kripke& model, Budget budget) : model(model), budget(budget) {}

std::vector<const Term*> Witness::operandsOf(const Term* list) {
    const operator_t op = static_cast<const BooleanOperation*>(list)->op;
    std::vector<const Term*> operands;
    std::vector<const Term*> pending(list->children.rbegin(), list->children.rend());
    while (!pending.empty()) {
        const Term* node = pending.back();
        pending.pop_back();
        const auto* inner = dynamic_cast<const BooleanOperation*>(node);
        if (inner != nullptr && inner->op == op)
            pending.insert(pending.end(), node->children.rbegin(), node->children.rend());
        else
            operands.push_back(node);
    }
    return operands;
}

// The value as checkBranch gives it; an operand reached through an edge is reused where the
// evaluation keeps it.
int Witness::valueOf(const Term* node, uint32_t world, bool reached) {
    if (const int8_t* known = values.find(node, world))
        return *known;
    const int value = evaluate(node, world, reached);
    values.put(node, world, int8_t(value));
    return value;
}

int Witness::evaluate(const Term* node, uint32_t world, bool reached) {
    return reached && evaluation->keepsResultOf(node, world)
               ? evaluation->checkReachedKeepable(node, world)
               : node->checkBranch(*evaluation, world);
}

std::vector<Witness::Step> Witness::explain(const Term* root) {
    return explain(root, -1);
}

std::vector<Witness::Step> Witness::explain(const Term* root, int rootValue) {
    const KeptRecord record;
    ResultStore results(model);
    Evaluation kept(model, &results);
    evaluation = &kept;
    steps.clear();
    explained.clear();
    values.clear();
    if (root != nullptr && rootValue >= 0)
        values.put(root, 0, int8_t(rootValue));
    if (root != nullptr && valueOf(root, 0, false) != CHECK_TRUE)
        explainAt(root, 0, 0, Step{});
    evaluation = nullptr;
    return steps;
}

void Witness::explainAt(const Term* node, uint32_t world, unsigned depth, const Step& arrival) {
    Step step = arrival;
    step.node = node;
    step.world = world;
    step.depth = depth;
    step.value = valueOf(node, world, arrival.throughEdge);
    if (!explained.insert(Key(node, world)).second) {
        step.kind = Kind::shownAbove;
        steps.push_back(step);
        return;
    }
    const auto* modal = dynamic_cast<const ModalOperation*>(node);
    const auto* list = dynamic_cast<const BooleanOperation*>(node);
    if (list != nullptr) {
        step.kind = list->op == O_AND ? Kind::conjunction : Kind::disjunction;
        explainList(node, world, depth, step);
        return;
    }
    if (dynamic_cast<const BooleanConstant*>(node) != nullptr) {
        step.kind = Kind::constant;
    } else if (!model.hasWorld(world)) {
        step.kind = Kind::notAWorld;
    } else if (modal != nullptr) {
        step.kind = modal->op == O_DIAMOND ? Kind::diamond : Kind::box;
        step.nbItems = model.successorsOf(world).count;
    } else {
        step.kind = Kind::literal;
    }
    steps.push_back(step);
    if (modal != nullptr && step.kind != Kind::notAWorld)
        explainModal(node, world, depth, step);
}

// A conjunction shows the operands that fail as it does, the leaves first, which end there. A
// disjunction shows every operand, the leaves last: a leaf is decided at a glance, and a
// disjunct that held until a value far below it changed fails deep down. Of each, the false
// ones (which the answer decided) come first.
void Witness::explainList(const Term* node, uint32_t world, unsigned depth, Step& step) {
    const std::vector<const Term*> operands = operandsOf(node);
    std::vector<const Term*> shown;
    for (const Term* operand : operands) {
        const int value = valueOf(operand, world, false);
        step.nbFalse += value == CHECK_FALSE ? 1 : 0;
        step.nbUnknown += value == CHECK_UNKNOWN ? 1 : 0;
        if (step.kind == Kind::disjunction || value == step.value)
            shown.push_back(operand);
    }
    step.nbItems = operands.size();
    steps.push_back(step);
    if (step.kind == Kind::conjunction)
        std::stable_partition(shown.begin(), shown.end(), isLeaf);
    else
        std::stable_sort(shown.begin(), shown.end(), [&](const Term* a, const Term* b) {
            return rankOf(a, world) < rankOf(b, world);
        });
    std::size_t nbListed = 0;
    for (const Term* operand : shown)
        if (nbListed == 0 || listsMore(nbListed, isLeaf(operand))) {
            explainAt(operand, world, depth + 1, Step{});
            ++nbListed;
        }
    if (nbListed < shown.size())
        addMore(node, world, depth + 1, shown.size() - nbListed);
}

// A box shows the first successor where its operand fails as the box does, which gives the
// box its value. A diamond shows its successors, none of which makes the operand true: those
// where it is false first, then in order.
void Witness::explainModal(const Term* node, uint32_t world, unsigned depth, const Step& step) {
    const Term* operand = node->children[0];
    const Successors successors = model.successorsOf(world);
    Step arrival{};
    arrival.throughEdge = true;
    arrival.from = world;
    if (step.kind == Kind::box) {
        for (uint32_t i = 0; i < successors.count; ++i) {
            const int value = evaluate(operand, successors.first[i], true);
            if (value != CHECK_TRUE) {
                values.put(operand, successors.first[i], int8_t(value)); // explainAt reads it
                arrival.index = i;
                explainAt(operand, successors.first[i], depth + 1, arrival);
                return;
            }
        }
        return;
    }
    // the successors shown: the false ones among the first few, then the others in order
    std::vector<uint32_t> order;
    const uint32_t nbLooked = uint32_t(std::min<std::size_t>(successors.count, lookedAhead));
    for (int falseFirst = 1; falseFirst >= 0; --falseFirst)
        for (uint32_t i = 0; i < nbLooked; ++i)
            if ((valueOf(operand, successors.first[i], true) == CHECK_FALSE) == (falseFirst == 1))
                order.push_back(i);
    for (std::size_t n = 0; n < successors.count; ++n) {
        if (n > 0 && !listsMore(n, isLeaf(operand))) {
            addMore(node, world, depth + 1, successors.count - n);
            return;
        }
        arrival.index = n < order.size() ? order[n] : uint32_t(n);
        explainAt(operand, successors.first[arrival.index], depth + 1, arrival);
    }
}

int Witness::rankOf(const Term* node, uint32_t world) {
    return (isLeaf(node) ? 2 : 0) + (valueOf(node, world, false) == CHECK_FALSE ? 0 : 1);
}

// A leaf ends its path in one line, a deciding one: it is listed whatever steps came before.
bool Witness::listsMore(std::size_t nbShown, bool leaf) const {
    return (leaf || steps.size() < budget.nbSteps) && nbShown < budget.nbListed;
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
