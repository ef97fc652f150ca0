// The operator preconditions are checked in every build type.
#undef NDEBUG
#include <cassert>

#include "ModalOperation.h"

#include "evaluate/Evaluation.h"

ModalOperation::ModalOperation(Term* operand, operator_t op) : Operation(op) {
    assert(op == O_DIAMOND || op == O_BOX);
    children.reserve(1);
    addChild(operand);
    relation = 1;
    holdsModal = true;
}

ModalOperation::~ModalOperation() = default;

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
        for (uint32_t nbSteps = 1;; ++nbSteps) {
            examined = successors.first[0];
            if (!model.hasWorld(examined)) {
                evaluation.record(this, examined, CODE_NOT_A_WORLD);
                return CHECK_UNKNOWN;
            }
            current = current->children[0];
            // the rest of the chain at a world reached twice: same result, and reused
            if (evaluation.keepsResultOf(current, examined))
                return evaluation.checkReached(current, examined);
            successors = model.successorsOf(examined);
            if (nbSteps == chainLength - 1 || successors.count != 1)
                break;
        }
    }
    const Term* operand = current->children[0];
    if (op == O_DIAMOND) {
        for (uint32_t successor : successors)
            if (evaluation.checkReached(operand, successor) == CHECK_TRUE)
                return CHECK_TRUE;
        evaluation.record(this, examined, CODE_NO_WITNESS);
        return CHECK_UNKNOWN;
    }
    for (uint32_t successor : successors) {
        const int result = evaluation.checkReached(operand, successor);
        if (result != CHECK_TRUE)
            return result;
    }
    return CHECK_TRUE;
}

std::size_t ModalOperation::associateBooleans() {
    return children[0]->associateBooleans();
}

void ModalOperation::boxLifting() {
    children[0]->boxLifting();
}

void ModalOperation::pushNegationInwards() {
    assert(getOperator() == O_DIAMOND || getOperator() == O_BOX);
    if (negated) {
        op = op == O_DIAMOND ? O_BOX : O_DIAMOND;
        children[0]->negated = !children[0]->negated;
    }
    children[0]->pushNegationInwards();
    negated = false;
}
