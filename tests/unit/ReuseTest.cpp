#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DeterministicRandom.h"
#include "evaluate/Evaluation.h"
#include "ModelText.h"
#include "evaluate/ResultStore.h"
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
    using Term::checkBranch;
    int checkBranch(Evaluation&, uint32_t) const override {
        ++nbChecks;
        return CHECK_TRUE;
    }
};
uint64_t CountingLeaf::nbChecks = 0;

// Worlds 0 to nbWorlds - 1; every step-th from first on reached twice from world 0.
std::string sharingEvery(uint32_t nbWorlds, uint32_t first, uint32_t step) {
    std::vector<Edge> edges;
    for (uint32_t world = first; world < nbWorlds; world += step)
        edges.insert(edges.end(), {{0, world}, {0, world}});
    return solution(std::vector<std::string>(nbWorlds, ""), edges);
}

class ResultStoreTest : public TreeFixture {
  protected:
    Kripke kripke;
};

TEST_F(ResultStoreTest, FindsWhatWasKept) {
    const uint32_t nbWorlds = 3000, nbNodes = 40; // rows cross the blocks' bounds
    model::read(kripke, sharingEvery(nbWorlds, 1, 3));
    std::vector<Term*> nodes;
    for (uint32_t i = 0; i < nbNodes; ++i)
        nodes.push_back(tree::p(1));
    auto resultOf = [](uint32_t world, uint32_t i) { return int((world + i) % 3); };
    auto wroteOf = [](uint32_t world, uint32_t i) { return (world * 7 + i) % 5 == 0; };
    auto isKept = [](uint32_t world, uint32_t i) { return (world + i) % 4 == 0; };
    {
        ResultStore store(kripke);
        EXPECT_FALSE(store.find(nodes[0], 1).found);
        for (uint32_t world = nbWorlds + 5; world-- > 0;) { // rows in another order than worlds
            EXPECT_EQ(store.keepsAt(world), world < nbWorlds && world % 3 == 1) << world;
            for (uint32_t i = 0; i < nbNodes; ++i)
                if (isKept(world, i))
                    store.keep(nodes[i], world, resultOf(world, i), wroteOf(world, i));
        }
        for (uint32_t world = 0; world < nbWorlds + 5; ++world)
            for (uint32_t i = 0; i < nbNodes; ++i) {
                const ResultStore::Kept kept = store.find(nodes[i], world);
                ASSERT_EQ(kept.found, world < nbWorlds && world % 3 == 1 && isKept(world, i))
                    << world << " " << i;
                if (!kept.found)
                    continue;
                EXPECT_EQ(kept.result, resultOf(world, i));
                EXPECT_EQ(kept.wroteRecord, wroteOf(world, i));
            }
        EXPECT_EQ(store.nbRows(), nbWorlds / 3);
        EXPECT_EQ(store.nbSlots(), nbNodes);
    }
    for (const Term* node : nodes) // the store took its slots back
        EXPECT_EQ(node->resultSlot, Term::NO_RESULT_SLOT);
}

// Each node has one result kept, at its own world: one block each, however many worlds
// other nodes were kept at before.
TEST_F(ResultStoreTest, AllocatesOnlyBlocksWhereResultsAreKept) {
    const uint32_t nbWorlds = 100000;
    model::read(kripke, sharingEvery(nbWorlds, 10, 10));
    ResultStore store(kripke);
    std::vector<Term*> nodes;
    for (uint32_t world = 10; world < nbWorlds; world += 10) {
        nodes.push_back(tree::p(1));
        store.keep(nodes.back(), world, CHECK_TRUE, false);
    }
    EXPECT_EQ(store.nbRows(), nodes.size());
    EXPECT_EQ(store.nbBlocks(), nodes.size());
    EXPECT_TRUE(store.find(nodes.back(), nbWorlds - 10).found);
    EXPECT_FALSE(store.find(nodes.back(), 10).found);
    EXPECT_FALSE(store.find(nodes.front(), nbWorlds - 10).found);
}

// Kept are operands that hold a modal operation; holding one is noted as nodes are adopted.
TEST_F(TreeFixture, NodesKnowWhetherTheyHoldAModalOperation) {
    using namespace tree;
    Term* literal = p(1);
    Term* clause = disj({p(2), negate(p(2))});
    ModalOperation* inner = diamond(p(3));
    Term* mixed = conj({p(4), inner});
    Term* root = conj({box(literal), box(clause), diamond(mixed)});
    EXPECT_FALSE(literal->holdsModal);
    EXPECT_FALSE(clause->holdsModal);
    EXPECT_TRUE(inner->holdsModal);
    EXPECT_TRUE(mixed->holdsModal);
    EXPECT_TRUE(root->holdsModal);
    Term* later = disj({p(5), p(6)});
    later->addChild(box(p(7)));
    EXPECT_TRUE(later->holdsModal);
    EXPECT_EQ(later->nbNodesBelow, 5u);
    EXPECT_EQ(root->nbNodesBelow, 12u);
}

// At a world reached twice, kept are the operands that hold a modal operation or have 16 nodes
// or more; nothing is kept at a world reached once, nor outside the model.
TEST_F(ResultStoreTest, KeepsWhatCostsMoreThanALookup) {
    model::read(kripke, solution({"", "", ""}, {{0, 1}, {0, 2}, {1, 2}, {1, 7}, {1, 7}}));
    std::vector<Term*> fifteen, sixteen;
    for (int i = 0; i < 14; ++i)
        fifteen.push_back(p(1));
    for (int i = 0; i < 15; ++i)
        sixteen.push_back(p(1));
    auto conjunction = [](const std::vector<Term*>& operands) {
        BooleanOperation* node = conj({operands[0], operands[1]});
        for (std::size_t i = 2; i < operands.size(); ++i)
            node->addChild(operands[i]);
        return node;
    };
    const struct {
        Term* node;
        bool kept;
    } cases[] = {
        {p(1), false},
        {constant(true), false},
        {disj({p(1), negate(p(1))}), false},
        {conjunction(fifteen), false},
        {conjunction(sixteen), true},
        {diamond(p(1)), true},
        {conj({p(1), box(p(2))}), true},
    };
    ResultStore results(kripke);
    Evaluation evaluation(kripke, &results);
    for (const auto& row : cases) {
        EXPECT_EQ(evaluation.keepsResultOf(row.node, 2), row.kept) << render(row.node);
        EXPECT_FALSE(evaluation.keepsResultOf(row.node, 1)) << render(row.node);
        EXPECT_FALSE(evaluation.keepsResultOf(row.node, 7)) << render(row.node);
    }
    Evaluation afresh(kripke);
    EXPECT_FALSE(afresh.keepsResultOf(cases[5].node, 2));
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

// The box above the leaf is kept at each world of the last layer but one; the leaf, not kept,
// is evaluated once per edge into the last layer.
TEST_F(ReuseTest, LayeredGraphEvaluatesEachLeafOncePerEdge) {
    model::read(kripke, layeredModel(12, 8, "1"));
    Term* root = nestedBoxes(12, new CountingLeaf());
    annotateChains(root);
    CountingLeaf::nbChecks = 0;
    EXPECT_EQ(check(root, true), CHECK_TRUE);
    EXPECT_EQ(CountingLeaf::nbChecks, 64u); // afresh it would be 8^12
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
    EXPECT_EQ(CountingLeaf::nbChecks, 9u); // once per edge into the last layer
}

// The disjunction is true at world 4 and at 5, each time after p1 failed there; its second
// evaluation at 4, reused, must leave p1's failure at 4 rather than the one at 5 before it.
TEST_F(ReuseTest, ReusedResultReplaysItsLastRecordWrite) {
    model::read(kripke, solution({"", "", "", "", "-1", "-1", "2"},
                                 {{0, 1}, {0, 2}, {1, 4}, {1, 5}, {2, 4}, {4, 6}, {5, 6}}));
    PropositionalVariable* failing = p(1);
    Term* root = conj({box(box(disj({failing, diamond(p(2))}))), constant(false)});
    annotateChains(root);
    for (bool reuse : {false, true}) {
        clearRecord();
        EXPECT_EQ(check(root, reuse), CHECK_FALSE);
        EXPECT_EQ(Term::nodeReason, failing);
        EXPECT_EQ(Term::getReasonUnchecked(), "p1is not in w_4but its negation is !\n");
    }
}

// At world 2, the disjunction's result at 3 is reused, then the inner box's, which wrote
// nothing: the record must still end as the disjunction left it, not as at world 1 before.
TEST_F(ReuseTest, ReuseThatWroteNothingLeavesTheRecordAlone) {
    model::read(kripke,
                solution({"", "-2", "2", "-1", "", ""}, {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 5}}));
    PropositionalVariable* failing = p(1);
    Term* written = disj({failing, diamond(constant(true))});
    Term* silent = box(box(constant(true)));
    Term* root = box(conj({box(written), silent, disj({p(2), constant(true)})}));
    annotateChains(root);
    for (bool reuse : {false, true}) {
        clearRecord();
        EXPECT_EQ(check(root, reuse), CHECK_TRUE);
        EXPECT_EQ(Term::nodeReason, failing);
        EXPECT_EQ(Term::worldReason, 3u);
    }
}

TEST_F(ReuseTest, TreeShapedModelStoresNothing) {
    model::read(kripke, solution({"1", "1", "1", "1"}, {{0, 1}, {0, 2}, {2, 3}, {1, 9}}));
    Term* root = box(conj({diamond(p(1)), box(box(p(1)))}));
    annotateChains(root);
    ResultStore results(kripke);
    Evaluation evaluation(kripke, &results);
    EXPECT_EQ(root->checkBranch(evaluation, 0), CHECK_UNKNOWN);
    EXPECT_EQ(results.nbSlots(), 0u);
    EXPECT_EQ(results.nbBlocks(), 0u);
}

TEST_F(ReuseTest, StoresOnlyNodesAtSharedWorlds) {
    model::read(kripke, layeredModel(3, 2, "1"));
    Term* root = nestedBoxes(3, p(1));
    annotateChains(root);
    ResultStore results(kripke);
    Evaluation evaluation(kripke, &results);
    EXPECT_EQ(root->checkBranch(evaluation, 0), CHECK_TRUE);
    EXPECT_EQ(results.nbSlots(), 1u); // the box at the two worlds of layer 2, not the literal
    EXPECT_EQ(results.nbRows(), 2u);
    EXPECT_EQ(results.find(root->children[0]->children[0], 3).result, CHECK_TRUE);
    EXPECT_EQ(results.find(root->children[0]->children[0], 4).result, CHECK_TRUE);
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
    int nbTrue = 0, nbFalse = 0, nbUnknown = 0, nbShared = 0, nbReusesThatWrote = 0;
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
            if (kripke.hasSharedWorld()) { // how often the record had to be replayed
                ResultStore results(kripke);
                Evaluation evaluation(kripke, &results);
                Formula::instance->root->checkBranch(evaluation, 0);
                nbReusesThatWrote += evaluation.nbReusesThatWrote() > 0 ? 1 : 0;
            }
            (afresh == CHECK_TRUE ? nbTrue : afresh == CHECK_FALSE ? nbFalse : nbUnknown) += 1;
        }
    }
    // the generator reaches every result and models where results are reused
    EXPECT_GT(nbTrue, 1000);
    EXPECT_GT(nbFalse, 1000);
    EXPECT_GT(nbUnknown, 1000);
    EXPECT_GT(nbShared, 1000);
    EXPECT_GT(nbReusesThatWrote, 1000);
}

} // namespace
