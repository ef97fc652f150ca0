#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ModelText.h"
#include "ResultCache.h"
#include "DeterministicRandom.h"
#include "TreeHelpers.h"
#include "Variable.h"

using namespace tree;
using model::Edge;
using model::solution;

namespace {

// A true leaf that counts its evaluations.
class CountingLeaf : public Variable {
  public:
    static uint64_t nbChecks;
    int checkBranch(const Kripke&, unsigned) const override {
        ++nbChecks;
        return CHECK_TRUE;
    }
};
uint64_t CountingLeaf::nbChecks = 0;

TEST(ResultCacheTest, FindsWhatWasInserted) {
    ResultCache cache;
    std::vector<char> nodes(3000); // distinct addresses standing in for nodes
    auto nodeAt = [&](std::size_t i) { return reinterpret_cast<const Term*>(&nodes[i]); };
    EXPECT_EQ(cache.find(nodeAt(0), 0), nullptr);
    EXPECT_EQ(cache.capacity(), 0u);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (uint32_t world : {0u, 1u, 4000000000u}) {
            ResultCache::Entry entry;
            entry.node = nodeAt(i);
            entry.world = world;
            entry.result = static_cast<int8_t>((i + world) % 3);
            entry.recordNode = nodeAt((i + 1) % nodes.size());
            entry.recordWorld = world + 1;
            entry.recordCode = static_cast<int8_t>(i % 8);
            cache.insert(entry);
        }
    EXPECT_EQ(cache.nbEntries(), 3 * nodes.size());
    EXPECT_GE(cache.capacity(), 2 * cache.nbEntries());
    EXPECT_EQ(cache.capacity() & (cache.capacity() - 1), 0u);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (uint32_t world : {0u, 1u, 4000000000u}) {
            const ResultCache::Entry* entry = cache.find(nodeAt(i), world);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->node, nodeAt(i));
            EXPECT_EQ(entry->world, world);
            EXPECT_EQ(entry->result, static_cast<int8_t>((i + world) % 3));
            EXPECT_EQ(entry->recordNode, nodeAt((i + 1) % nodes.size()));
            EXPECT_EQ(entry->recordWorld, world + 1);
            EXPECT_EQ(entry->recordCode, static_cast<int8_t>(i % 8));
        }
    EXPECT_EQ(cache.find(nodeAt(0), 2), nullptr);
    EXPECT_EQ(cache.find(nullptr, 0), nullptr);
}

// World 0, then nbLayers layers of width worlds, each world linked to every world of the next.
std::string layeredModel(unsigned nbLayers, unsigned width, const std::string& literals) {
    std::vector<Edge> edges;
    for (unsigned w = 1; w <= width; ++w)
        edges.push_back({0, w});
    for (unsigned layer = 1; layer < nbLayers; ++layer)
        for (unsigned from = 0; from < width; ++from)
            for (unsigned to = 0; to < width; ++to)
                edges.push_back({1 + (layer - 1) * width + from, 1 + layer * width + to});
    return solution(std::vector<std::string>(1 + nbLayers * width, literals), edges);
}

Term* nestedBoxes(unsigned nbBoxes, Term* operand) {
    for (unsigned i = 0; i < nbBoxes; ++i)
        operand = box(operand);
    return operand;
}

class ReuseTest : public TreeFixture {
  protected:
    Kripke kripke;

    int check(Term* root, bool reuse) {
        Formula::instance->forgetRoot();
        Formula::instance->setRoot(root);
        return Formula::instance->checkFormula(kripke, reuse);
    }
};

TEST_F(ReuseTest, LayeredGraphEvaluatesEachLeafWorldOnce) {
    model::read(kripke, layeredModel(12, 8, "1"));
    Term* root = nestedBoxes(12, new CountingLeaf());
    annotateChains(root);
    CountingLeaf::nbChecks = 0;
    EXPECT_EQ(check(root, true), CHECK_TRUE);
    EXPECT_EQ(CountingLeaf::nbChecks, 8u); // afresh it would be 8^12
}

TEST_F(ReuseTest, AfreshTheWorkIsTheProductOfTheSuccessorCounts) {
    model::read(kripke, layeredModel(3, 3, "1"));
    Term* root = nestedBoxes(3, new CountingLeaf());
    annotateChains(root);
    CountingLeaf::nbChecks = 0;
    EXPECT_EQ(check(root, false), CHECK_TRUE);
    EXPECT_EQ(CountingLeaf::nbChecks, 27u);
    CountingLeaf::nbChecks = 0;
    EXPECT_EQ(check(root, true), CHECK_TRUE);
    EXPECT_EQ(CountingLeaf::nbChecks, 3u);
}

// The disjunction is true at world 4 and at 5, each time after p1 failed there; its second
// evaluation at 4, reused, must leave p1's failure at 4 rather than the one at 5 before it.
TEST_F(ReuseTest, ReusedResultReplaysItsLastRecordWrite) {
    model::read(kripke, solution({"", "", "", "", "-1 2", "-1 2"},
                                 {{0, 1}, {0, 2}, {1, 4}, {1, 5}, {2, 4}}));
    PropositionalVariable* failing = p(1);
    Term* root = conj({box(box(disj({failing, p(2)}))), constant(false)});
    annotateChains(root);
    for (bool reuse : {false, true}) {
        clearRecord();
        EXPECT_EQ(check(root, reuse), CHECK_FALSE);
        EXPECT_EQ(Term::nodeReason, failing);
        EXPECT_EQ(Term::getReasonUnchecked(), "p1is not in w_4but its negation is !\n");
    }
}

TEST_F(ReuseTest, TreeShapedModelStoresNothing) {
    model::read(kripke, solution({"1", "1", "1", "1"}, {{0, 1}, {0, 2}, {2, 3}, {1, 9}}));
    Term* root = box(conj({diamond(p(1)), box(box(p(1)))}));
    annotateChains(root);
    ResultCache results;
    ModalOperation::results = &results;
    const int result = root->checkBranch(kripke, 0);
    ModalOperation::results = nullptr;
    EXPECT_EQ(result, CHECK_UNKNOWN);
    EXPECT_EQ(results.capacity(), 0u);
}

TEST_F(ReuseTest, StoresOnlyNodesAtSharedWorlds) {
    model::read(kripke, layeredModel(3, 2, "1"));
    Term* root = nestedBoxes(3, p(1));
    annotateChains(root);
    ResultCache results;
    ModalOperation::results = &results;
    EXPECT_EQ(root->checkBranch(kripke, 0), CHECK_TRUE);
    ModalOperation::results = nullptr;
    EXPECT_EQ(results.nbEntries(), 4u); // the box at layer 2, the literal at layer 3
}

// Ten times: a forks to b and c, both lead to d alone, d leads to the next a. Below b and c the
// chain is walked; the walk must stop at d, reached twice, and reuse what is below it.
TEST_F(ReuseTest, WalkThroughSharedWorldsIsReused) {
    const unsigned nbMotifs = 10;
    std::vector<Edge> edges;
    for (unsigned motif = 0; motif < nbMotifs; ++motif) {
        const unsigned a = 4 * motif;
        edges.insert(edges.end(),
                     {{a, a + 1}, {a, a + 2}, {a + 1, a + 3}, {a + 2, a + 3}, {a + 3, a + 4}});
    }
    model::read(kripke, solution(std::vector<std::string>(4 * nbMotifs + 1, ""), edges));
    Term* root = nestedBoxes(3 * nbMotifs, new CountingLeaf());
    annotateChains(root);
    CountingLeaf::nbChecks = 0;
    EXPECT_EQ(check(root, false), CHECK_TRUE);
    EXPECT_EQ(CountingLeaf::nbChecks, 1u << nbMotifs);
    CountingLeaf::nbChecks = 0;
    EXPECT_EQ(check(root, true), CHECK_TRUE);
    EXPECT_EQ(CountingLeaf::nbChecks, 1u);
}

// The walk reaches world 2, reached by two edges, and goes on by the node there.
TEST_F(ReuseTest, WalkIntoASharedWorldKeepsWorldAndCode) {
    model::read(kripke, solution({"", "", "", "", "-1"}, {{0, 1}, {1, 2}, {3, 2}, {2, 4}}));
    ModalOperation* head = diamond(diamond(diamond(p(1))));
    annotateChains(head);
    EXPECT_EQ(check(head, false), CHECK_UNKNOWN);
    EXPECT_EQ(Term::nodeReason, head);
    const std::string afresh = Term::getReasonUnchecked();
    clearRecord();
    EXPECT_EQ(check(head, true), CHECK_UNKNOWN);
    EXPECT_EQ(Term::nodeReason, head->children[0]->children[0]);
    EXPECT_EQ(Term::worldReason, 2u);
    EXPECT_EQ(Term::code, CODE_NO_WITNESS);
    EXPECT_EQ(Term::getReasonUnchecked(), afresh);
}

Term* randomFormula(DeterministicRandom& random, unsigned depth) {
    Term* node = nullptr;
    const uint32_t kind = depth == 0 ? 0 : random.below(7);
    if (kind == 0) {
        const uint32_t leaf = random.below(12);
        if (leaf == 0)
            node = constant(random.below(2) == 0);
        else if (leaf == 1)
            node = new PropositionalVariable("p0");
        else
            node = p(1 + static_cast<int>(random.below(4))); // p4 has no value anywhere
    } else if (kind <= 2) {
        std::vector<Term*> operands(1 + random.below(3));
        for (Term*& operand : operands)
            operand = randomFormula(random, depth - 1);
        auto* list = new BooleanOperation(
            operands[0], operands.size() > 1 ? operands[1] : operands[0], kind == 1 ? O_AND : O_OR);
        if (operands.size() == 1)
            list->deleteChild(1);
        for (std::size_t i = 2; i < operands.size(); ++i)
            list->addChild(operands[i]);
        node = list;
    } else {
        const operator_t op = kind <= 4 ? O_BOX : O_DIAMOND;
        node = new ModalOperation(randomFormula(random, depth - 1), op);
        for (uint32_t more = random.below(4); more > 1; --more) // chains of equal operators
            node = new ModalOperation(node, op);
    }
    if (random.below(5) == 0)
        node->negated = true;
    return node;
}

std::string randomSolution(DeterministicRandom& random) {
    if (random.below(40) == 0)
        return "s SATISFIABLE\n"; // no header: no world 0
    const uint32_t nbWorlds = 1 + random.below(7);
    std::vector<std::string> worlds(nbWorlds);
    for (std::string& literals : worlds)
        for (int variable = 1; variable <= 3; ++variable) {
            const uint32_t value = random.below(3);
            if (value != 0)
                literals += (literals.empty() ? "" : " ") + std::string(value == 1 ? "" : "-") +
                            std::to_string(variable);
        }
    std::vector<Edge> edges(random.below(4 * nbWorlds));
    for (Edge& edge : edges) {
        edge.from = random.below(nbWorlds);
        const uint32_t outside = random.below(20);
        edge.to = outside == 0 ? nbWorlds + random.below(3) : random.below(nbWorlds);
    }
    return solution(worlds, edges);
}

TEST_F(TreeFixture, ReusedAndFreshEvaluationsAgree) {
    DeterministicRandom random(20240601);
    int nbTrue = 0, nbFalse = 0, nbUnknown = 0, nbShared = 0;
    for (int round = 0; round < 4000; ++round) {
        Kripke kripke;
        const std::string text = randomSolution(random);
        model::read(kripke, text);
        for (uint32_t w = 0; w < kripke.nbWorlds; ++w)
            nbShared += kripke.isShared(w) ? 1 : 0;
        for (int formula = 0; formula < 4; ++formula) {
            Formula::instance->forgetRoot();
            Formula::instance->setRoot(randomFormula(random, 1 + random.below(6)));
            if (random.below(2) == 0)
                Formula::instance->simplify();
            annotateChains(Formula::instance->root);
            const std::string shown = render(Formula::instance->root);

            clearRecord();
            const int afresh = Formula::instance->checkFormula(kripke, false);
            const Term* afreshNode = Term::nodeReason;
            const uint32_t afreshWorld = Term::worldReason;
            const int afreshCode = Term::code;
            const std::string afreshText = Term::getReasonUnchecked();

            clearRecord();
            const int reused = Formula::instance->checkFormula(kripke, true);
            ASSERT_EQ(reused, afresh) << shown << "\n" << text;
            ASSERT_EQ(Term::code, afreshCode) << shown << "\n" << text;
            ASSERT_EQ(Term::worldReason, afreshWorld) << shown << "\n" << text;
            ASSERT_EQ(Term::getReasonUnchecked(), afreshText) << shown << "\n" << text;
            if (afreshCode != CODE_NO_WITNESS && afreshCode != CODE_NOT_A_WORLD) {
                ASSERT_EQ(Term::nodeReason, afreshNode) << shown << "\n" << text;
            }
            (afresh == CHECK_TRUE ? nbTrue : afresh == CHECK_FALSE ? nbFalse : nbUnknown) += 1;
        }
    }
    // the generator reaches every result and models where results are reused
    EXPECT_GT(nbTrue, 1000);
    EXPECT_GT(nbFalse, 1000);
    EXPECT_GT(nbUnknown, 1000);
    EXPECT_GT(nbShared, 1000);
}

} // namespace
