/*
 * Tells whether a formula has variables and all of them have id 0, walking the tree with its own
 * stack instead of recursion.
 */
#include "formula/FormulaAtoms.h"

#include <vector>

#include "PropositionalVariable.h"
#include "Term.h"

bool FormulaAtoms::onlyVariableZero(const Term* root) {
    // Stays false for a null root or a formula of constants only.
    bool readsZero = false;
    std::vector<const Term*> pending;
    if (root != nullptr)
        pending.push_back(root);
    while (!pending.empty()) {
        const Term* node = pending.back();
        pending.pop_back();
        if (const auto* atom = dynamic_cast<const PropositionalVariable*>(node)) {
            if (atom->id != 0)
                return false;
            readsZero = true;
        }
        pending.insert(pending.end(), node->children.begin(), node->children.end());
    }
    return readsZero;
}
