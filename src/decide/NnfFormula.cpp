/*
 * Rewrites a term tree into negation normal form, kept as a graph of numbered nodes in which equal
 * nodes share one number. The walk over the term carries the pending negation down to constants
 * and variables, swapping box with diamond and conjunction with disjunction on the way. Each
 * result is simplified and then interned. Operands are built before the node that uses them, so a
 * child's number is smaller than its parent's.
 */
#include "decide/NnfFormula.h"

#include <algorithm>
#include <cassert>

#include "BooleanConstant.h"
#include "BooleanOperation.h"
#include "ModalOperation.h"
#include "PropositionalVariable.h"

// The final shift folds high bits into the low ones, which after the multiplications depend only
// on the low bits of the words.
std::size_t NnfFormula::KeyHash::operator()(const std::vector<uint32_t>& key) const {
    uint64_t hash = 0x84222325cbf29ce4ULL;
    for (uint32_t word : key)
        hash = (hash ^ word) * 0x100000001b3ULL;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

NnfFormula NnfFormula::fromTerm(const Term* root) {
    NnfFormula formula;
    formula.root = formula.convert(root, false);
    return formula;
}

// Recursion follows the tree, whose depth the caller has bounded to what the stack can take.
uint32_t NnfFormula::convert(const Term* term, bool negate) {
    // The inherited negation and the term's own cancel when both are set.
    const bool negative = negate != term->negated;
    if (const auto* constantNode = dynamic_cast<const BooleanConstant*>(term))
        return constant(constantNode->value != negative);
    if (const auto* variable = dynamic_cast<const PropositionalVariable*>(term))
        return literal(variable->id, !negative);
    if (const auto* modalNode = dynamic_cast<const ModalOperation*>(term)) {
        // A negated box is a diamond over the negated operand, so not box p becomes diamond not p,
        // and the reverse.
        const bool box = (modalNode->op == O_BOX) != negative;
        return modal(box ? BOX : DIAMOND, convert(modalNode->children[0], negative));
    }
    const auto* booleanNode = dynamic_cast<const BooleanOperation*>(term);
    assert(booleanNode != nullptr);
    // De Morgan's rule: the negation of a & b becomes a disjunction of not a and not b, the
    // operands taking the negation with them.
    const bool conjunction = (booleanNode->op == O_AND) != negative;
    return junction(conjunction ? AND : OR, operandsOf(booleanNode, negative));
}

// The operands of a chain of junctions of one kind, such as a & (b & (c & d)), gathered
// through the chain, so that no prefix of it becomes a node of its own.
std::vector<uint32_t> NnfFormula::operandsOf(const BooleanOperation* top, bool negate) {
    const bool conjunction = (top->op == O_AND) != negate;
    std::vector<uint32_t> operands;
    struct Pending {
        const Term* term;
        bool negate;
    };
    // An explicit stack, so a long chain costs no recursion; children are pushed in reverse and so
    // come off from left to right.
    std::vector<Pending> pending;
    const auto pushChildren = [&pending](const Term* node, bool negative) {
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            pending.push_back({*child, negative});
    };
    pushChildren(top, negate);
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const bool negative = next.negate != next.term->negated;
        const auto* inner = dynamic_cast<const BooleanOperation*>(next.term);
        // The kind is compared after negation: within a conjunction, the negation of a | b counts
        // as a conjunction and is opened into not a and not b. Any other operand goes to convert
        // with the inherited negation only, since convert adds the term's own.
        if (inner != nullptr && ((inner->op == O_AND) != negative) == conjunction)
            pushChildren(inner, negative);
        else
            operands.push_back(convert(next.term, next.negate));
    }
    return operands;
}

uint32_t NnfFormula::intern(Node node) {
    std::vector<uint32_t> key;
    key.reserve(node.children.size() + 2);
    // The sign sits in bit 8, above the kind, so p and not p get different keys.
    key.push_back(uint32_t(node.kind) | (node.positive ? 0x100u : 0u));
    key.push_back(uint32_t(node.atom));
    key.insert(key.end(), node.children.begin(), node.children.end());
    auto found = numbers.find(key);
    if (found != numbers.end())
        return found->second;
    const auto id = static_cast<uint32_t>(nodes.size());
    nodes.push_back(std::move(node));
    numbers.emplace(std::move(key), id);
    return id;
}

uint32_t NnfFormula::constant(bool value) {
    return intern(Node{value ? TRUE : FALSE, false, 0, {}});
}

uint32_t NnfFormula::literal(int32_t atom, bool positive) {
    // An atom is recorded as soon as it is met, so it still counts when a simplification later
    // drops its literal, as in p & false.
    if (atoms.insert(atom).second)
        largest = std::max(largest, atom);
    return intern(Node{LITERAL, positive, atom, {}});
}

uint32_t NnfFormula::junction(Kind kind, std::vector<uint32_t> operands) {
    assert(kind == AND || kind == OR);
    const Kind unit = kind == AND ? TRUE : FALSE; // leaves the junction unchanged
    const Kind zero = kind == AND ? FALSE : TRUE; // decides it alone
    std::vector<uint32_t> flat;
    for (uint32_t operand : operands) {
        // The reference is into nodes, which may move when a node is added; nothing is interned
        // while it is still in use.
        const Node& child = nodes[operand];
        if (child.kind == zero)
            return constant(zero == TRUE);
        if (child.kind == unit)
            continue;
        // A chain was already gathered, but simplification can still yield a node of this kind: in
        // a & ((b & c) | false) the disjunction shrinks to b & c. One level is enough, as that
        // node was flattened when it was built.
        if (child.kind == kind)
            flat.insert(flat.end(), child.children.begin(), child.children.end());
        else
            flat.push_back(operand);
    }
    // Sorting gives a & b and b & a the same key and brings duplicates together for unique: 5, 3,
    // 5 becomes 3, 5.
    std::sort(flat.begin(), flat.end());
    flat.erase(std::unique(flat.begin(), flat.end()), flat.end());
    if (flat.empty())
        return constant(unit == TRUE);
    if (flat.size() == 1)
        return flat[0];
    return intern(Node{kind, false, 0, std::move(flat)});
}

// Box true and diamond false reduce to their operand. Box false and diamond true must stay,
// because their value depends on whether the world has a successor.
uint32_t NnfFormula::modal(Kind kind, uint32_t operand) {
    assert(kind == BOX || kind == DIAMOND);
    const Kind operandKind = nodes[operand].kind;
    if (kind == BOX && operandKind == TRUE)
        return operand;
    if (kind == DIAMOND && operandKind == FALSE)
        return operand;
    return intern(Node{kind, false, 0, {operand}});
}

bool NnfFormula::hasAtom(int32_t atom) const {
    return atoms.count(atom) != 0;
}
