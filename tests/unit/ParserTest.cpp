// The parser's trees, groupings, error reports and stack limit, seen through the rendering.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Formula.h"
#include "formula/NodeArena.h"
#include "Term.h"
#include "modal.h"
#include "modal.tab.h"

namespace {

// The outcome of one parse, copied into strings so that it outlives the nodes it describes.
struct Parsed {
    // The result of yyparse: 0 for accepted input, 1 for a syntax error, 2 when the parser's stack
    // is exhausted.
    int status;
    std::string tree; // rendering of the attached root, "none" without one
    std::string out;  // what the parser printed
};

// The node must not be null; parse checks this before it calls.
std::string render(const Term* node) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    node->display(stream);
    // The buffer and its size are settled only once the stream is flushed or closed, so the text
    // is copied after this. The buffer then belongs to the caller and is freed.
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

class ParserTest : public testing::Test {
  protected:
    // The root and the arena are shared by all tests in the process. The root is forgotten along
    // with the nodes, so that it does not point into a reset arena.
    void TearDown() override {
        Formula::instance->forgetRoot();
        NodeArena::reset();
    }

    Parsed parse(const std::string& input) {
        // Without this, a parse that attaches nothing would show the tree of the parse before it.
        // The arena is not reset here, only in TearDown.
        Formula::instance->forgetRoot();
        FILE* file = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
        yyin = file;
        // The scanner buffers its input, so it is restarted once yyin is the new file and before
        // yyparse reads; leftovers of a failed parse would otherwise come first.
        yyrestart();
        testing::internal::CaptureStdout();
        int status = yyparse();
        std::string out = testing::internal::GetCapturedStdout();
        std::fclose(file);
        // The file is closed, so the scanner's global must not keep pointing at it.
        yyin = nullptr;
        Term* root = Formula::instance->root;
        return {status, root != nullptr ? render(root) : "none", out};
    }
};

struct Grouping {
    const char* input;
    const char* tree;
};

TEST_F(ParserTest, GroupsAndBuildsTrees) {
    // The operators & and | share one level and take everything to their right, while a chain of
    // -> groups to the left. An implication becomes a disjunction with its left side negated, and
    // two negations cancel: "~ p1 -> p2" gives (p1 | p2). An equivalence holds just the two
    // variables beside it, so "p1 <-> p2 & p3" is a conjunction with p3. The words begin and end
    // match parentheses, and relation names are all rendered as r1.
    const Grouping rows[] = {
        {"p1 & p2 | p3", "(p1 & (p2 | p3))"},
        {"p1 | p2 & p3", "(p1 | (p2 & p3))"},
        {"p1 & p2 & p3", "(p1 & (p2 & p3))"},
        {"p1 -> p2 -> p3", "(~(~p1 | p2) | p3)"},
        {"p1 -> p2 & p3", "(~p1 | (p2 & p3))"},
        {"p1 & p2 -> p3", "(p1 & (~p2 | p3))"},
        {"p1 -> p2 & p3 -> p4", "(~p1 | (p2 & (~p3 | p4)))"},
        {"p1 & p2 -> p3 -> p4", "(p1 & (~(~p2 | p3) | p4))"},
        {"p1 <-> p2", "((~p1 | p2) & (~p2 | p1))"},
        {"p1 <-> p2 & p3", "(((~p1 | p2) & (~p2 | p1)) & p3)"},
        {"p1 & p2 <-> p3", "(p1 & ((~p2 | p3) & (~p3 | p2)))"},
        {"~ ~ ~ p1", "~p1"},
        {"~ ~ p1", "p1"},
        {"~ ( p1 & p2 )", "~(p1 & p2)"},
        {"~ true", "true"}, // the flag is set; constants render without it
        {"~ p1 -> p2", "(p1 | p2)"},
        {"( p1 -> p2 ) -> p3", "(~(~p1 | p2) | p3)"},
        {"[r1] p1 & p2", "([r1]p1 & p2)"},
        {"[r1] ( p1 & p2 )", "[r1](p1 & p2)"},
        {"[r1] p1 | p2", "([r1]p1 | p2)"},
        {"<r1> ( p1 | p2 )", "<r1>(p1 | p2)"},
        {"~ [r1] <r2> p1", "~[r1]<r1>p1"},
        {"[r5] ~ p1", "[r1]~p1"},
        {"<r1> [r1] ~ ( p1 )", "<r1>[r1]~p1"},
        {"begin p1 )", "p1"},
        {"( p1 end", "p1"},
        {"p007 & p0", "(p7 & p0)"},
        {"true & false", "(true & false)"},
    };
    for (const Grouping& row : rows) {
        Parsed parsed = parse(row.input);
        EXPECT_EQ(parsed.status, 0) << row.input;
        EXPECT_EQ(parsed.tree, row.tree) << row.input;
        EXPECT_EQ(parsed.out, "") << row.input;
    }
}

TEST_F(ParserTest, NegationFlagsSitOnTheNodesTheyApplyTo) {
    parse("~ true");
    Term* root = Formula::instance->root;
    ASSERT_NE(root, nullptr);
    // The rendering does not show the flag on a constant, so it is read from the node.
    EXPECT_TRUE(root->negated);
    parse("~ [r1] <r2> p1");
    // The parse replaced the root, so the pointer must be fetched again.
    root = Formula::instance->root;
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_TRUE(root->negated);
    // The negation stays on the box and is not pushed down to the diamond.
    EXPECT_FALSE(root->children[0]->negated);
}

TEST_F(ParserTest, EquivalenceBuildsFourDistinctLeavesInCreationOrder) {
    parse("p1 <-> p2");
    Term* root = Formula::instance->root;
    ASSERT_EQ(root->children.size(), 2u);
    // forward is (~p1 | p2) and backward is (~p2 | p1). The first child of each is the negated
    // copy, the second the variable as first read. Comparing addresses shows the order of creation
    // only while the arena hands out rising addresses.
    Term* forward = root->children[0];
    Term* backward = root->children[1];
    Term* p1 = backward->children[1];
    Term* p2 = forward->children[1];
    Term* p1Copy = forward->children[0];
    Term* p2Copy = backward->children[0];
    // Bottom-up: the two variables, their copies, the two disjunctions, the conjunction.
    EXPECT_LT(p1, p2);
    EXPECT_LT(p2, p1Copy);
    EXPECT_LT(p1Copy, p2Copy);
    EXPECT_LT(p2Copy, forward);
    EXPECT_LT(forward, backward);
    EXPECT_LT(backward, root);
}

struct Failure {
    const char* input;
    int status;
    const char* out;
    const char* tree;
};

TEST_F(ParserTest, ReportsErrorsAndAttachesTheCompletePrefix) {
    // A tree is attached when the input before the offending token is a complete formula: "p1 & p2
    // p3" leaves (p1 & p2), but the open parenthesis in "p1 & ( p2 p3 )" leaves none. An error at
    // the end of the input names no token. The left side of <-> must be a bare variable, so even
    // "( p1 ) <-> p2" fails.
    const Failure rows[] = {
        {"p1 p2", 1, "c PARSER: syntax error near token 'p2'\nc\n", "p1"},
        {"p1 )", 1, "c PARSER: syntax error near token ')'\nc\n", "p1"},
        {"p1 &", 1, "c PARSER: syntax error\nc\n", "none"},
        {"( p1", 1, "c PARSER: syntax error\nc\n", "none"},
        {"& p1", 1, "c PARSER: syntax error near token '&'\nc\n", "none"},
        {")", 1, "c PARSER: syntax error near token ')'\nc\n", "none"},
        {"p1 <->", 1, "c PARSER: syntax error\nc\n", "none"},
        {"p1 <-> p2 <-> p3", 1, "c PARSER: syntax error near token '<->'\nc\n",
         "((~p1 | p2) & (~p2 | p1))"},
        {"~ p1 <-> p2", 1, "c PARSER: syntax error near token '<->'\nc\n", "~p1"},
        {"true <-> p1", 1, "c PARSER: syntax error near token '<->'\nc\n", "true"},
        {"( p1 ) <-> p2", 1, "c PARSER: syntax error near token '<->'\nc\n", "p1"},
        {"p1 & ( p2 p3 )", 1, "c PARSER: syntax error near token 'p3'\nc\n", "none"},
        {"p1 & p2 p3", 1, "c PARSER: syntax error near token 'p3'\nc\n", "(p1 & p2)"},
        {"p1 -> p2 ( p3", 1, "c PARSER: syntax error near token '('\nc\n", "(~p1 | p2)"},
        {"[r1] p1 [r1]", 1, "c PARSER: syntax error near token '[r1]'\nc\n", "[r1]p1"},
        {"~ )", 1, "c PARSER: syntax error near token ')'\nc\n", "none"},
        {"[r1] & p1", 1, "c PARSER: syntax error near token '&'\nc\n", "none"},
        {"p1 & ~ p2 <-> p3", 1, "c PARSER: syntax error near token '<->'\nc\n", "(p1 & ~p2)"},
    };
    for (const Failure& row : rows) {
        Parsed parsed = parse(row.input);
        EXPECT_EQ(parsed.status, row.status) << row.input;
        EXPECT_EQ(parsed.out, row.out) << row.input;
        EXPECT_EQ(parsed.tree, row.tree) << row.input;
    }
}

TEST_F(ParserTest, EmptyInputIsAcceptedWithoutRoot) {
    // Status 0 therefore does not promise a root, and a caller has to test for null.
    for (const char* input : {"", "  \n", "# only a comment\n"}) {
        Parsed parsed = parse(input);
        EXPECT_EQ(parsed.status, 0) << input;
        EXPECT_EQ(parsed.tree, "none") << input;
        EXPECT_EQ(parsed.out, "") << input;
    }
}

std::string repeated(const std::string& piece, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

TEST_F(ParserTest, StackLimitReferencePoints) {
    // Grouping to the right leaves each "p1 &" waiting on the stack as two entries, while a
    // parenthesis or a negation takes one. The limits fit a stack that gives out at its 10000th
    // entry: the start state, 4999 pairs and the last variable make 10000, and 4998 pairs make
    // 9998.
    Parsed ands = parse(repeated("p1 & ", 4998) + "p2");
    EXPECT_EQ(ands.status, 0);
    // The last variable has a name of its own, so the message shows that the stack held until that
    // token.
    Parsed tooManyAnds = parse(repeated("p1 & ", 4999) + "p5000");
    EXPECT_EQ(tooManyAnds.status, 2);
    EXPECT_EQ(tooManyAnds.out, "c PARSER: memory exhausted near token 'p5000'\nc\n");
    EXPECT_EQ(tooManyAnds.tree, "none");

    EXPECT_EQ(parse(repeated("(", 9996) + "p1" + repeated(")", 9996)).status, 0);
    // With 9997 open parentheses p1 still fits, and the first closing one is the entry too many.
    Parsed tooManyParentheses = parse(repeated("(", 9997) + "p1" + repeated(")", 9997));
    EXPECT_EQ(tooManyParentheses.status, 2);
    EXPECT_EQ(tooManyParentheses.out, "c PARSER: memory exhausted near token ')'\nc\n");

    // 9997 is odd, so one negation remains after the others cancel.
    EXPECT_EQ(parse(repeated("~", 9997) + "p1").tree, "~p1");
    Parsed tooManyNegations = parse(repeated("~", 9998) + "p1");
    EXPECT_EQ(tooManyNegations.status, 2);
    EXPECT_EQ(tooManyNegations.out, "c PARSER: memory exhausted near token 'p1'\nc\n");
}

TEST_F(ParserTest, ImplicationChainsNeedNoStack) {
    // Grouping to the left lets each implication be reduced before the next arrow is read, so
    // 10000 links pass where 4999 conjunctions do not.
    Parsed chain = parse(repeated("p1 -> ", 10000) + "p2");
    EXPECT_EQ(chain.status, 0);
    EXPECT_EQ(chain.out, "");
    EXPECT_NE(chain.tree, "none");
}

} // namespace
