/*
 * Gives the nodes of a formula tree their shared base behaviour: links between parent and
 * children, neutral defaults for the tree passes, and the text that explains a check without a
 * positive result. That reason sits in static fields, so there is one for the whole process, not
 * one per node. Memory for the nodes comes from NodeArena.
 */
#include "Term.h"

#include <algorithm>
#include <cstdint>

#include "evaluate/Evaluation.h"
#include "formula/NodeArena.h"
#include "PropositionalVariable.h"

const Term* Term::nodeReason = nullptr;
uint32_t Term::worldReason = 0;
int Term::code = CODE_NONE;

Term::~Term() = default;

// Only this node's totals are updated, not those of its ancestors, so a child's own subtree should
// be complete before it is attached.
void Term::addChild(Term* child) {
    children.push_back(child);
    child->parent = this;
    holdsModal = holdsModal || child->holdsModal;
    // The sum is taken as an int and capped: 65000 + 1000 gives 65535 instead of wrapping round to
    // 464.
    nbNodesBelow = uint16_t(std::min(UINT16_MAX, nbNodesBelow + child->nbNodesBelow));
}

void Term::propagateInfoAboutModalChains(unsigned&) {}

void Term::display(FILE*) const {}

int Term::checkBranch(Evaluation&, uint32_t) const {
    return CHECK_UNKNOWN;
}

int Term::checkBranch(const Kripke& model, uint32_t world) const {
    // A new Evaluation for each call means that no result is carried over from an earlier one.
    Evaluation afresh(model);
    return checkBranch(afresh, world);
}

std::size_t Term::associateBooleans() {
    return 0;
}

void Term::boxLifting() {}

void Term::pushNegationInwards() {}

void Term::orderChildren() {
    if (children.empty())
        return;
    std::sort(children.begin(), children.end(), [](const Term* left, const Term* right) {
        return NodeArena::positionOf(left) < NodeArena::positionOf(right);
    });
    for (Term* child : children)
        child->orderChildren();
}

// The last child fills the gap, so deleting index 0 of a, b, c leaves c, b and any sorted order is
// lost. The index must be below the number of children, and the removed node is not destroyed.
void Term::deleteChild(uint32_t index) {
    children[index] = children.back();
    children.pop_back();
}

namespace {

std::string literalText(const Term* node) {
    // The cast is unchecked: the node must really be a PropositionalVariable.
    const auto* literal = static_cast<const PropositionalVariable*>(node);
    return (literal->negated ? "~p" : "p") + std::to_string(literal->id);
}

} // namespace

// nodeReason is read only for the two codes about a literal, and must then be set; the other texts
// need no more than worldReason.
std::string Term::getReasonUnchecked() {
    const std::string world = std::to_string(worldReason);
    switch (code) {
    case CODE_OPPOSITE_VALUE:
        return literalText(nodeReason) + "is not in w_" + world + "but its negation is !\n";
    case CODE_NO_VALUE:
        return literalText(nodeReason) + "is not in w_" + world + "(nor its negation) \n";
    case CODE_NO_WITNESS:
        return "No World accessible by w_" + world + " contains what we want...\n";
    case CODE_OR_FALSE_AND_UNKNOWN:
        return "At least one part of an OR is wrong in w_" + world +
               " and the rest is UNKNOWN...\n";
    case CODE_OR_ALL_UNKNOWN:
        return "All the branches of an OR are UNKNOWN in w_" + world + "...\n";
    case CODE_AND_UNKNOWN:
        return "All the branches of an AND are UNKNOWN in w_" + world + "...\n";
    case CODE_NOT_A_WORLD:
        return "w_" + world + " is not a world of the model...\n";
    default:
        return "\n";
    }
}

void* Term::operator new(std::size_t size) {
    return NodeArena::allocate(size);
}

// Deleting a node gives nothing back, since its memory belongs to the arena.
void Term::operator delete(void*) noexcept {}
