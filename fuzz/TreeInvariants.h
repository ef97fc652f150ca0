/*
 * Walks a formula tree from its root with an explicit stack and aborts at the first broken rule.
 * The walk itself checks what concerns several nodes: no null, no node reached twice, siblings in
 * strictly rising arena position. Each popped node then goes to checkNode, which picks the rules
 * by dynamic type and looks no deeper than the direct child.
 */
#ifndef MODALCHECK_TREEINVARIANTS_H
#define MODALCHECK_TREEINVARIANTS_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <utility>
#include <vector>

#include "BooleanConstant.h"
#include "BooleanOperation.h"
#include "ModalOperation.h"
#include "formula/NodeArena.h"
#include "PropositionalVariable.h"
#include "Term.h"

// What the evaluation relies on in a normalised, annotated tree; a broken one aborts, so that
// the fuzzer keeps the input.
class TreeInvariants {
  public:
    // Checks every node reachable from root, without recursion.
    static void check(const Term* root) {
        std::unordered_set<const Term*> seen;
        std::vector<const Term*> pending{root};
        while (!pending.empty()) {
            const Term* node = pending.back();
            pending.pop_back();
            require(node != nullptr, "a null child");
            // insert gives false for a node already seen, so a shared subtree or a cycle aborts
            // here; without this, a cycle would keep the loop running for ever.
            require(seen.insert(node).second, "a node listed twice: the tree is not a tree");
            checkNode(node);
            for (std::size_t i = 0; i < node->children.size(); ++i) {
                if (i > 0)
                    require(NodeArena::positionOf(node->children[i - 1]) <
                                NodeArena::positionOf(node->children[i]),
                            "a child list not in creation order");
                pending.push_back(node->children[i]);
            }
        }
    }

  private:
    static void require(bool holds, const char* broken) {
        if (holds)
            return;
        std::fprintf(stderr, "tree invariant broken: %s\n", broken);
        std::abort();
    }

    static void checkNode(const Term* node) {
        if (const auto* modal = dynamic_cast<const ModalOperation*>(node)) {
            require(modal->op == O_BOX || modal->op == O_DIAMOND, "a modal node's operator");
            require(!modal->negated, "a negated modal node");
            require(modal->children.size() == 1, "a modal node without exactly one child");
            const auto* below = dynamic_cast<const ModalOperation*>(modal->children[0]);
            // Counts a run of one operator from the bottom: in box box p the inner box has 1 and
            // the outer 2, while in diamond box p both have 1. The child's own length is checked
            // when it is popped, so these local checks together cover the whole chain.
            const uint32_t expected =
                below != nullptr && below->op == modal->op ? below->chainLength + 1 : 1;
            require(modal->chainLength == expected, "a chain length");
        } else if (const auto* boolean = dynamic_cast<const BooleanOperation*>(node)) {
            require(boolean->op == O_AND || boolean->op == O_OR, "a boolean node's operator");
            require(!boolean->negated, "a negated boolean node");
            require(!boolean->children.empty(), "a boolean node without children");
            require(boolean->chainLength == 0, "a chain length on a boolean node");
        } else {
            const bool leaf = dynamic_cast<const BooleanConstant*>(node) != nullptr ||
                              dynamic_cast<const PropositionalVariable*>(node) != nullptr;
            require(leaf, "a node of no known kind");
            require(node->children.empty(), "a leaf with children");
            require(node->chainLength == 0, "a chain length on a leaf");
            // Only a variable may carry a negation, as the two branches above refuse it as well.
            require(!node->negated || dynamic_cast<const PropositionalVariable*>(node) != nullptr,
                    "a negated constant");
        }
    }
};

#endif
