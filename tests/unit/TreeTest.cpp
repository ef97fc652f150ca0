/*
 * Builds small trees by hand and checks how nodes link to each other, how variable names become
 * ids, and what copying, deleting and destroying a node leave behind. The later tests cover the
 * holder of a root, what the inherited node operations do by default, and the operator checks that
 * end the process. Every suite runs on TreeFixture, which drops the shared root and clears the
 * static record around each test and resets the node arena afterwards. Tests can therefore create
 * nodes with new and leave them undeleted, but must not keep a node pointer beyond their own end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Kripke.h"
#include "TreeHelpers.h"
#include "Variable.h"

using namespace tree;

namespace {

// A leaf that counts how often a destructor ran on it.
class CountingLeaf : public Variable {
  public:
    // The count is static and carries over from one test to the next, so a test that reads it sets
    // it to zero first.
    static int nbDestroyed;
    ~CountingLeaf() override { ++nbDestroyed; }
};
int CountingLeaf::nbDestroyed = 0;

// Copies the child pointers into a plain vector, so that one comparison covers their number, order
// and identity.
std::vector<Term*> childrenOf(const Term* node) {
    return std::vector<Term*>(node->children.begin(), node->children.end());
}

class TreeTest : public TreeFixture {};

TEST_F(TreeTest, BooleanOperationAdoptsLeftThenRight) {
    Term* left = p(1);
    Term* right = p(2);
    auto* node = new BooleanOperation(left, right, O_OR);
    EXPECT_EQ(childrenOf(node), (std::vector<Term*>{left, right}));
    EXPECT_EQ(left->parent, node);
    EXPECT_EQ(right->parent, node);
    EXPECT_EQ(node->getOperator(), O_OR);
    EXPECT_FALSE(node->negated);
    EXPECT_EQ(node->parent, nullptr);
    EXPECT_EQ(node->chainLength, 0u);
}

TEST_F(TreeTest, ModalOperationAdoptsItsOperandWithRelationOne) {
    Term* operand = p(1);
    auto* node = new ModalOperation(operand, O_DIAMOND);
    EXPECT_EQ(childrenOf(node), std::vector<Term*>{operand});
    EXPECT_EQ(operand->parent, node);
    EXPECT_EQ(node->getOperator(), O_DIAMOND);
    EXPECT_EQ(node->relation, 1);
    EXPECT_FALSE(node->negated);
    EXPECT_EQ(node->chainLength, 0u);
}

TEST_F(TreeTest, LeavesStartWithoutChildrenOrLinks) {
    auto* constant = new BooleanConstant(false);
    auto* variable = new PropositionalVariable("p3");
    // Both pointers are cast to the base type because a braced list in a range-based for needs a
    // single element type.
    for (const Term* leaf :
         {static_cast<const Term*>(constant), static_cast<const Term*>(variable)}) {
        EXPECT_TRUE(leaf->children.empty());
        EXPECT_FALSE(leaf->negated);
        EXPECT_EQ(leaf->parent, nullptr);
        EXPECT_EQ(leaf->chainLength, 0u);
    }
    EXPECT_FALSE(constant->value);
    EXPECT_TRUE((new BooleanConstant(true))->value);
}

struct IdentifierCase {
    std::string text;
    int32_t id;
};

// GoogleTest finds this overload through the namespace of the argument and uses it to show the
// parameter in its messages.
void PrintTo(const IdentifierCase& row, std::ostream* os) { *os << row.text; }

class IdentifierTest : public TreeFixture, public ::testing::WithParamInterface<IdentifierCase> {};

TEST_P(IdentifierTest, NumberAfterTheFirstCharacter) {
    EXPECT_EQ(PropositionalVariable(GetParam().text.c_str()).id, GetParam().id);
}

// Reading stops at the first non-digit, so "p12x3" gives 12. A number beyond INT32_MAX is clamped:
// 2147483648, one too many, gives 2147483647. It is the value and not the length that clamps, as
// 5000 zeros before 42 still give 42.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, IdentifierTest,
    ::testing::Values(IdentifierCase{"p12", 12}, IdentifierCase{"p0", 0}, IdentifierCase{"p007", 7},
                      IdentifierCase{"p1", 1}, IdentifierCase{"p", 0}, IdentifierCase{"", 0},
                      IdentifierCase{"p12x3", 12}, IdentifierCase{"px", 0},
                      IdentifierCase{"p2147483647", INT32_MAX},
                      IdentifierCase{"p2147483648", INT32_MAX},
                      IdentifierCase{"p214748364", 214748364},
                      IdentifierCase{"p99999999999", INT32_MAX},
                      IdentifierCase{"p" + std::string(5000, '9'), INT32_MAX},
                      IdentifierCase{"p" + std::string(5000, '0') + "42", 42}));

// The source first gets a negation, a chain length of 4 and a parent, since a field still at its
// default could not show whether the copy took it over.
TEST_F(TreeTest, CopiedVariableKeepsIdAndNegationOnly) {
    PropositionalVariable* source = p(5);
    source->negated = true;
    source->chainLength = 4;
    auto* owner = conj({source, p(6)});
    auto* copy = new PropositionalVariable(*source);
    EXPECT_EQ(copy->id, 5);
    EXPECT_TRUE(copy->negated);
    EXPECT_TRUE(copy->children.empty());
    EXPECT_EQ(copy->parent, nullptr);
    EXPECT_EQ(copy->chainLength, 0u);
    EXPECT_EQ(source->parent, owner);
    source->negated = false;
    EXPECT_FALSE((new PropositionalVariable(*source))->negated);
}

struct DeleteCase {
    std::size_t nbChildren;
    uint32_t index;
    std::vector<int> remaining; // positions in the original list
};

void PrintTo(const DeleteCase& row, std::ostream* os) {
    *os << "child " << row.index << " of " << row.nbChildren;
}

class DeleteChildTest : public TreeFixture, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteChildTest, SwapsWithTheLastAndDropsIt) {
    std::vector<Term*> original;
    for (std::size_t i = 0; i < GetParam().nbChildren; ++i)
        original.push_back(p(static_cast<int>(i) + 1));
    // The constructor demands two operands, so the first child fills both places and the list is
    // then emptied. This allows a list of one child too, but a case must have at least one.
    auto* node = new BooleanOperation(original[0], original[0], O_AND);
    node->children.clear();
    for (Term* child : original)
        node->addChild(child);
    node->deleteChild(GetParam().index);
    std::vector<Term*> expected;
    for (int position : GetParam().remaining)
        expected.push_back(original[position]);
    EXPECT_EQ(childrenOf(node), expected);
    EXPECT_EQ(original[GetParam().index]->parent, node); // the removed node is not told
}

// With five children and index 1, the last child moves into the gap and the list shrinks, so
// positions 0 1 2 3 4 become 0 4 2 3. Removing the last child just shortens the list.
INSTANTIATE_TEST_SUITE_P(Lists, DeleteChildTest,
                         ::testing::Values(DeleteCase{3, 0, {2, 1}}, DeleteCase{3, 1, {0, 2}},
                                           DeleteCase{3, 2, {0, 1}}, DeleteCase{1, 0, {}},
                                           DeleteCase{5, 1, {0, 4, 2, 3}}));

// Afterwards the node stands in two child lists while its parent names only the later one.
TEST_F(TreeTest, AddChildReparentsANodeListedElsewhere) {
    Term* shared = p(1);
    auto* first = conj({shared, p(2)});
    auto* second = disj({p(3), p(4)});
    second->addChild(shared);
    EXPECT_EQ(shared->parent, second);
    EXPECT_EQ(second->children.back(), shared);
    EXPECT_EQ(first->children[0], shared); // addChild does not detach
}

// Comparing addresses is enough to compare age here. The operand of the box is created before the
// box itself, yet both come after the second node.
TEST_F(TreeTest, NodesLieInCreationOrder) {
    std::size_t before = NodeArena::used();
    Term* first = p(1);
    Term* second = constant(true);
    Term* third = box(p(2));
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_GT(NodeArena::used(), before);
}

TEST_F(TreeTest, DestroyingANodeLeavesItsChildren) {
    CountingLeaf::nbDestroyed = 0;
    auto* left = new CountingLeaf();
    auto* right = new CountingLeaf();
    Term* node = box(new BooleanOperation(left, right, O_AND));
    // The inner node has to go first, as it is reached through the child list of the outer one.
    // The outer destructor then runs with a pointer to a destroyed child and must not follow it.
    delete node->children[0];
    delete node;
    EXPECT_EQ(CountingLeaf::nbDestroyed, 0);
    delete left;
    EXPECT_EQ(CountingLeaf::nbDestroyed, 1);
}

// Each inner scope ends the life of a holder. Leaves below a root stay untouched, so the count
// remains 0, while a leaf that is itself the root raises it to 1.
TEST_F(TreeTest, HolderDestroysItsRootOnly) {
    CountingLeaf::nbDestroyed = 0;
    {
        Formula holder;
        holder.setRoot(new BooleanOperation(new CountingLeaf(), new CountingLeaf(), O_OR));
    }
    EXPECT_EQ(CountingLeaf::nbDestroyed, 0);
    {
        Formula holder;
        holder.setRoot(new CountingLeaf());
    }
    EXPECT_EQ(CountingLeaf::nbDestroyed, 1);
    { Formula holder; } // no root, nothing to destroy
    EXPECT_EQ(CountingLeaf::nbDestroyed, 1);
}

TEST_F(TreeTest, SetRootKeepsTheFirstRoot) {
    ASSERT_NE(Formula::instance, nullptr);
    EXPECT_EQ(Formula::instance->root, nullptr);
    Term* first = p(1);
    Term* second = p(2);
    EXPECT_TRUE(Formula::instance->setRoot(first));
    // A refused root changes nothing; forgetRoot has to come first before another can be set.
    EXPECT_FALSE(Formula::instance->setRoot(second));
    EXPECT_EQ(Formula::instance->root, first);
    Formula::instance->forgetRoot();
    EXPECT_EQ(Formula::instance->root, nullptr);
    EXPECT_TRUE(Formula::instance->setRoot(second));
}

TEST_F(TreeTest, HolderWithoutRootIsUnknownAndLeavesTheRecord) {
    Formula holder;
    holder.simplify();
    Kripke model;
    Term* marker = p(9);
    // The record gets values that differ from the cleared state, so any write to it by the check
    // would show.
    Term::nodeReason = marker;
    Term::worldReason = 17;
    Term::code = CODE_NO_WITNESS;
    for (bool reuse : {false, true}) {
        EXPECT_EQ(holder.checkFormula(model, reuse), CHECK_UNKNOWN);
        EXPECT_EQ(Term::nodeReason, marker);
        EXPECT_EQ(Term::worldReason, 17u);
        EXPECT_EQ(Term::code, CODE_NO_WITNESS);
    }
    EXPECT_EQ(holder.root, nullptr);
}

// CountingLeaf overrides nothing but its destructor, so these calls reach the inherited versions.
// The counter starts at 7 so that both a reset and an increment would be noticed.
TEST_F(TreeTest, BaseDefaultsDoNothing) {
    auto* leaf = new CountingLeaf();
    unsigned counter = 7;
    leaf->propagateInfoAboutModalChains(counter);
    leaf->boolAssociation();
    leaf->boxLifting();
    leaf->pushNegationInwards();
    leaf->orderChildren();
    EXPECT_EQ(counter, 7u);
    EXPECT_EQ(render(leaf), "");
    Kripke model;
    EXPECT_EQ(leaf->checkBranch(model, 0), CHECK_UNKNOWN);
    EXPECT_EQ(Term::code, CODE_NONE);
    EXPECT_EQ(Term::nodeReason, nullptr);
}

using TreeDeathTest = TreeFixture;

// EXPECT_DEATH runs its statement in a child process, so the test itself goes on. The pattern is a
// regular expression, in which an unescaped bar would mean a choice between alternatives.
TEST_F(TreeDeathTest, BooleanOperationRejectsOtherOperators) {
    EXPECT_DEATH(new BooleanOperation(p(1), p(2), O_BOX), "op == O_AND \\|\\| op == O_OR");
    EXPECT_DEATH(new BooleanOperation(p(1), p(2), O_NOT), "op == O_AND \\|\\| op == O_OR");
}

TEST_F(TreeDeathTest, ModalOperationRejectsOtherOperators) {
    EXPECT_DEATH(new ModalOperation(p(1), O_AND), "op == O_DIAMOND \\|\\| op == O_BOX");
    EXPECT_DEATH(new ModalOperation(p(1), O_NOT), "op == O_DIAMOND \\|\\| op == O_BOX");
}

TEST_F(TreeDeathTest, NegationPassRejectsACorruptModalOperator) {
    ModalOperation* node = box(p(1));
    // The constructor refuses this operator, so it is written into the finished node to reach the
    // separate check in pushNegationInwards.
    node->op = O_OR;
    EXPECT_DEATH(node->pushNegationInwards(),
                 "getOperator\\(\\) == O_DIAMOND \\|\\| getOperator\\(\\) == O_BOX");
}

} // namespace
