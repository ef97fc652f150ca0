#ifndef MODALCHECK_NNFFORMULA_H
#define MODALCHECK_NNFFORMULA_H

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class BooleanOperation;
class Term;

// A formula in negation normal form in which equal subformulas are one node: conjunctions and
// disjunctions are flattened, their operands sorted and without repetitions, so that a node
// number names a subformula. The decider's own view of the formula, built from the parsed tree
// as the reader left it.
class NnfFormula {
  public:
    enum Kind : uint8_t { TRUE, FALSE, LITERAL, AND, OR, BOX, DIAMOND };

    struct Node {
        Kind kind;
        bool positive;                 // a literal: the atom itself, not its negation
        int32_t atom;                  // a literal's atom; p0 is an atom like any other
        std::vector<uint32_t> children; // operands; one for BOX and DIAMOND
    };

    // The parsed tree with its negation flags pushed down to the literals.
    static NnfFormula fromTerm(const Term* root);

    uint32_t constant(bool value);
    uint32_t literal(int32_t atom, bool positive);
    uint32_t junction(Kind kind, std::vector<uint32_t> operands); // AND or OR
    uint32_t modal(Kind kind, uint32_t operand);                  // BOX or DIAMOND

    uint32_t root = 0;
    const Node& node(uint32_t id) const { return nodes[id]; }
    std::size_t size() const { return nodes.size(); }
    int32_t largestAtom() const { return largest; } // -1 without atoms
    bool hasAtom(int32_t atom) const;

  private:
    struct KeyHash {
        std::size_t operator()(const std::vector<uint32_t>& key) const;
    };
    std::vector<Node> nodes;
    std::unordered_map<std::vector<uint32_t>, uint32_t, KeyHash> numbers; // key: kind, atom...
    std::unordered_set<int32_t> atoms; // the atoms some literal names
    int32_t largest = -1;

    uint32_t intern(Node node);
    uint32_t convert(const Term* term, bool negate);
    std::vector<uint32_t> operandsOf(const BooleanOperation* top, bool negate);
};

#endif
