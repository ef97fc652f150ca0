/*
 * Gives a result slot to the operand of each modal operation that has another one below it, and
 * clears the slot of the other nodes. The tree is walked children first with an explicit stack, so
 * its depth does not burden the call stack.
 */
#include "ResultSlots.h"

#include <vector>

#include "ModalOperation.h"
#include "Term.h"

uint32_t ResultSlots::assign(Term* root) {
    struct Visit {
        Term* node;
        uint32_t nextChild;
        bool modalBelow; // some node below node is a modal operation
    };
    uint32_t nbSlots = 0;
    std::vector<Visit> path{{root, 0, false}};
    while (!path.empty()) {
        Visit& visit = path.back();
        if (visit.nextChild < visit.node->children.size()) {
            // Growing path can move its elements, so visit must not be used after this.
            path.push_back({visit.node->children[visit.nextChild++], 0, false});
            continue;
        }
        Term* node = visit.node;
        const bool holdsModal = visit.modalBelow || dynamic_cast<ModalOperation*>(node) != nullptr;
        node->resultSlot = Term::NO_RESULT_SLOT;
        // The operand was cleared when it left the path, so this number lasts. In <>[]p the box
        // gets slot 0 and p none.
        if (dynamic_cast<ModalOperation*>(node) != nullptr && visit.modalBelow)
            node->children[0]->resultSlot = nbSlots++;
        path.pop_back();
        if (!path.empty())
            path.back().modalBelow = path.back().modalBelow || holdsModal;
    }
    return nbSlots;
}
