// The operator preconditions are checked in every build type.
#undef NDEBUG
#include <cassert>

#include "ModalOperation.h"

#include "evaluate/Check.h"

namespace {

// The operand at each successor of the examined world, in list order: a diamond looks for one
// where it is true, a box stops at the first where it is not.
template <typename CheckOperand>
int overSuccessors(const ModalOperation* head, Evaluation& evaluation, uint32_t examined,
                   Successors successors, CheckOperand checkOperand) {
    if (head->op == O_DIAMOND) {
        for (uint32_t successor : successors)
            if (checkOperand(successor) == CHECK_TRUE)
                return CHECK_TRUE;
        // Reached also when there is no successor at all: a diamond is then unknown, whereas a box
        // falls through its loop and is true.
        evaluation.record(head, examined, CODE_NO_WITNESS);
        return CHECK_UNKNOWN;
    }
    for (uint32_t successor : successors) {
        const int result = checkOperand(successor);
        if (result != CHECK_TRUE)
            return result;
    }
    return CHECK_TRUE;
}

} // namespace

ModalOperation::ModalOperation(Term* operand, operator_t op) : Operation(op) {
    assert(op == O_DIAMOND || op == O_BOX);
    children.reserve(1);
    addChild(operand);
    relation = 1;
    holdsModal = true;
}

ModalOperation::~ModalOperation() = default;

// Works from the bottom up: after the call on the child, counter holds the length of the run that
// starts there. In <><>[]p the box gets 1, the inner diamond 1 as its operator differs from the
// box's, and the outer diamond 2. pushNegationInwards changes operators without updating
// chainLength, so it has to run before this.
void ModalOperation::propagateInfoAboutModalChains(unsigned& counter) {
    children[0]->propagateInfoAboutModalChains(counter);
    const auto* below = dynamic_cast<const ModalOperation*>(children[0]);
    if (below != nullptr && below->op == op) {
        ++counter;
        chainLength = counter;
    } else {
        counter = 1;
        chainLength = 1;
    }
}

void ModalOperation::display(FILE* out) const {
    if (negated)
        std::fputc('~', out);
    std::fprintf(out, op == O_DIAMOND ? "<r%d>" : "[r%d]", relation);
    children[0]->display(out);
}

// Does not look at negated, so pushNegationInwards must have run before. A world the model lacks
// gives unknown, with a record.
int ModalOperation::checkBranch(Evaluation& evaluation, uint32_t world) const {
    const Kripke& model = evaluation.model;
    if (!model.hasWorld(world)) {
        evaluation.record(this, world, CODE_NOT_A_WORLD);
        return CHECK_UNKNOWN;
    }
    const Term* current = this;
    uint32_t examined = world;
    Successors successors = model.successorsOf(world);
    // Through worlds with one successor the chain below comes down to its operand there.
    if (chainLength >= 2 && successors.count == 1) {
        // Each step goes one world and one operator down. With chainLength 3 and single
        // successors, two steps leave current at the third operator, and its successors are
        // examined below. A world with no successor or several ends the walk early, with current
        // at the operator to evaluate there. The operators passed are all the same, so this can
        // stand for current as the head.
        for (uint32_t nbSteps = 1;; ++nbSteps) {
            examined = successors.first[0];
            if (!model.hasWorld(examined)) {
                evaluation.record(this, examined, CODE_NOT_A_WORLD);
                return CHECK_UNKNOWN;
            }
            current = current->children[0];
            // the rest of the chain at a world reached twice: same result, and reused
            if (evaluation.keepsResultOf(current, examined))
                return evaluation.checkReachedKeepable(current, examined);
            successors = model.successorsOf(examined);
            if (nbSteps == chainLength - 1 || successors.count != 1)
                break;
        }
    }
    const Term* operand = current->children[0];
    // The cast relies on isLiteral being set by the constructors of PropositionalVariable.
    if (operand->isLiteral) {
        const auto* literal = static_cast<const PropositionalVariable*>(operand);
        return overSuccessors(this, evaluation, examined, successors, [&](uint32_t successor) {
            return literal->checkAt(evaluation, successor);
        });
    }
    // Results of this operand are not kept, so it is checked directly at each successor.
    if (!evaluation.mayKeepResultsOf(operand))
        return overSuccessors(this, evaluation, examined, successors, [&](uint32_t successor) {
            return operand->checkBranch(evaluation, successor);
        });
    return overSuccessors(this, evaluation, examined, successors, [&](uint32_t successor) {
        return evaluation.checkReachedKeepable(operand, successor);
    });
}

std::size_t ModalOperation::associateBooleans() {
    return children[0]->associateBooleans();
}

void ModalOperation::boxLifting() {
    children[0]->boxLifting();
}

// Turns ~<>x into []~x and ~[]x into <>~x. The child's flag is toggled rather than set, so two
// negations cancel out, and this happens before the descent so that the child handles its new sign
// itself.
void ModalOperation::pushNegationInwards() {
    assert(getOperator() == O_DIAMOND || getOperator() == O_BOX);
    if (negated) {
        op = op == O_DIAMOND ? O_BOX : O_DIAMOND;
        children[0]->negated = !children[0]->negated;
    }
    children[0]->pushNegationInwards();
    negated = false;
}
