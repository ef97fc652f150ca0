#ifndef MODALCHECK_TESTS_TREEHELPERS_H
#define MODALCHECK_TESTS_TREEHELPERS_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "BooleanConstant.h"
#include "BooleanOperation.h"
#include "Formula.h"
#include "ModalOperation.h"
#include "formula/NodeArena.h"
#include "PropositionalVariable.h"
#include "Term.h"

// Builders for trees in tests. Operands are given in braces, which fixes the order in which
// the nodes are created, the order the normalisation sorts child lists by.
namespace tree {

inline PropositionalVariable* p(int number) {
    return new PropositionalVariable(("p" + std::to_string(number)).c_str());
}

inline Term* constant(bool value) {
    return new BooleanConstant(value);
}

inline Term* negate(Term* node) {
    node->negated = !node->negated;
    return node;
}

// A BooleanOperation over any number of operands, also one or none.
inline BooleanOperation* list(operator_t op, std::initializer_list<Term*> operands) {
    const auto* begin = operands.begin();
    if (operands.size() == 0) {
        Term* placeholder = constant(true);
        auto* node = new BooleanOperation(placeholder, placeholder, op);
        node->children.clear();
        return node;
    }
    if (operands.size() == 1) {
        auto* node = new BooleanOperation(begin[0], begin[0], op);
        node->deleteChild(1);
        return node;
    }
    auto* node = new BooleanOperation(begin[0], begin[1], op);
    for (std::size_t i = 2; i < operands.size(); ++i)
        node->addChild(begin[i]);
    return node;
}

inline BooleanOperation* conj(std::initializer_list<Term*> operands) {
    return list(O_AND, operands);
}

inline BooleanOperation* disj(std::initializer_list<Term*> operands) {
    return list(O_OR, operands);
}

inline ModalOperation* box(Term* operand) {
    return new ModalOperation(operand, O_BOX);
}

inline ModalOperation* diamond(Term* operand) {
    return new ModalOperation(operand, O_DIAMOND);
}

inline std::string render(const Term* node) {
    char* text = nullptr;
    std::size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    node->display(out);
    std::fclose(out);
    std::string rendered(text, length);
    std::free(text);
    return rendered;
}

inline void annotateChains(Term* root) {
    unsigned counter = 0;
    root->propagateInfoAboutModalChains(counter);
}

inline void clearRecord() {
    Term::nodeReason = nullptr;
    Term::worldReason = 0;
    Term::code = CODE_NONE;
}

} // namespace tree

// Every test starts with an empty record and leaves no node behind.
class TreeFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Formula::instance->forgetRoot();
        tree::clearRecord();
    }
    void TearDown() override {
        Formula::instance->forgetRoot();
        NodeArena::reset();
        tree::clearRecord();
    }
};

#endif
