/*
 * Holds the root term of a formula, rewrites it in place and checks it against a model, starting
 * at world 0.
 */
#include "Formula.h"

#include "evaluate/Evaluation.h"
#include "Kripke.h"
#include "evaluate/ResultStore.h"
#include "Term.h"

Formula* Formula::instance = new Formula();

bool Formula::setRoot(Term* node) {
    if (root != nullptr)
        return false;
    root = node;
    return true;
}

void Formula::simplify() {
    if (root == nullptr)
        return;
    root->pushNegationInwards();
    root->boolAssociation();
    root->boxLifting();
    root->orderChildren();
}

int Formula::checkFormula(const Kripke& model, bool reuseResults) const {
    if (root == nullptr)
        return CHECK_UNKNOWN;
    // Results are only kept at shared worlds; where none is, there is nothing to reuse.
    if (!reuseResults || !model.hasSharedWorld())
        return root->checkBranch(model, 0);
    // Declared before the evaluation that points to it, so the store is destroyed after it.
    ResultStore results(model);
    Evaluation evaluation(model, &results);
    const int result = root->checkBranch(evaluation, 0);
    evaluation.replayLastRecord();
    return result;
}

// Only clears the pointer: no node is deleted, and the destructor then has nothing to free.
void Formula::forgetRoot() {
    root = nullptr;
}

Formula::~Formula() {
    delete root;
}
