// The pieces the witness is written with: the bounded rendering, the source texts of nodes and
// the excerpt of a problem line with its caret.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "explain/ErrorLocation.h"
#include "formula/FormulaText.h"
#include "formula/SourceSpans.h"
#include "TreeHelpers.h"
#include "WitnessInputs.h"
#include "modal.h"
#include "modal.tab.h"

namespace {

using namespace tree;

class FormulaTextTest : public TreeFixture {};

// The limit counts the three dots of a cut text: with 12, nine characters of the rendering,
// "([r1](p1 ", are kept before "...", and with 10 only seven are.
TEST_F(FormulaTextTest, WritesAsDisplayDoesAndCutsLongTexts) {
    Term* node = conj({box(disj({p(1), negate(p(2))})), diamond(constant(false)), p(3)});
    EXPECT_EQ(FormulaText::of(node, 100), render(node));
    EXPECT_EQ(FormulaText::of(node, 12), "([r1](p1 ...");
    // A hundred thousand nested boxes make a rendering of over 400000 characters, of which only
    // the first seven may appear.
    Term* deep = p(1);
    for (int i = 0; i < 100000; ++i)
        deep = box(deep);
    EXPECT_EQ(FormulaText::of(deep, 10), "[r1][r1...");
}

// A problem file parsed with spans, settled and normalised, as --explain runs it.
class SourceSpansTest : public TreeFixture {
  protected:
    void parse(const std::string& text) {
        problem.emplace(text);
        ASSERT_EQ(problem->parsed, 0);
    }
    void TearDown() override {
        problem.reset();
        TreeFixture::TearDown();
    }
    std::string written(const Term* node) {
        return problem->spans()->textOf(node, 40).value_or("none");
    }
    std::optional<witnessinputs::ParsedProblem> problem;
};

TEST_F(SourceSpansTest, TextsStandForTheirNormalisedNodes) {
    parse("begin # the whole\n  ~(p1 -> ~p2) | (p3 <-> p4)\nend\n");
    const Term* root = Formula::instance->root;
    EXPECT_EQ(render(root), "((p1 & p2) | ((p4 | ~p3) & (p3 | ~p4)))");
    // The comment is dropped and the line breaks become single spaces, which leaves 36 characters,
    // under the limit of 40.
    EXPECT_EQ(written(root), "begin ~(p1 -> ~p2) | (p3 <-> p4) end");
    const Term* negatedImplication = root->children[0];
    EXPECT_EQ(written(negatedImplication), "~(p1 -> ~p2)");
    // p1 was negated by the implication and again by "~": it stands for itself; "~p2" was
    // negated once more
    EXPECT_EQ(written(negatedImplication->children[0]), "p1");
    EXPECT_EQ(written(negatedImplication->children[1]), "p2");
    // the copies made for an equivalence were never written
    const Term* forward = root->children[1]->children[0];
    EXPECT_EQ(written(forward->children[0]), "p4");
    EXPECT_EQ(written(forward->children[1]), "none");
}

// Pushing the outer "~" inwards negates both operands, so each is shown as its written group with
// "~" in front, although the file has no "~" there. The operand "(~p4)" is negated a second time
// and is left as plain "p4".
TEST_F(SourceSpansTest, ANegatedGroupKeepsItsOwnParentheses) {
    parse("~((p1 -> p2) & (p3 | (~p4)))");
    const Term* root = Formula::instance->root;
    EXPECT_EQ(render(root), "((p1 & ~p2) | (~p3 & p4))");
    EXPECT_EQ(written(root->children[0]), "~(p1 -> p2)");
    EXPECT_EQ(written(root->children[1]), "~(p3 | (~p4))");
    EXPECT_EQ(written(root->children[1]->children[1]), "p4");
}

// The two boxes on r1 become one box over (p1 & p2), which no single stretch of the file spells
// out. The root and p3 keep their texts.
TEST_F(SourceSpansTest, ABoxThatAbsorbedAnotherHasNoText) {
    parse("[r1] p1 & [r1] p2 & p3");
    const Term* root = Formula::instance->root;
    EXPECT_EQ(render(root), "([r1](p1 & p2) & p3)");
    EXPECT_EQ(written(root), "[r1] p1 & [r1] p2 & p3");
    EXPECT_EQ(written(root->children[0]), "none");
    EXPECT_EQ(written(root->children[1]), "p3");
}

// Lines and columns from 1, in bytes (a tab is one); a node the normalisation made stands where
// its first operand does, and the copy made for an equivalence stands nowhere.
TEST_F(SourceSpansTest, PositionsAreLinesAndColumnsOfTheText) {
    parse("begin\n  p1 &\n\t[r1] p2 & [r1] p3 &\n  (p4 <-> p5)\nend\n");
    const Term* root = Formula::instance->root;
    auto at = [this](const Term* node) {
        const std::optional<SourceSpans::Position> position = problem->spans()->positionOf(node);
        return position ? std::to_string(position->line) + ":" + std::to_string(position->column)
                        : std::string("none");
    };
    ASSERT_EQ(render(root), "(p1 & [r1](p2 & p3) & (p5 | ~p4) & (p4 | ~p5))");
    EXPECT_EQ(at(root), "1:1");
    EXPECT_EQ(at(root->children[0]), "2:3");
    EXPECT_EQ(at(root->children[1]), "3:2");              // the box that absorbed the other
    EXPECT_EQ(at(root->children[1]->children[0]), "3:7"); // made by the merge: where p2 is
    EXPECT_EQ(at(root->children[2]->children[0]), "4:11");
    EXPECT_EQ(at(root->children[2]->children[1]), "none");
}

TEST_F(SourceSpansTest, LongTextsAreCut) {
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "p1 & ";
    parse(text + "p2");
    // Eight "p1" and seven " & " take 37 characters, and the dots bring the text to 40.
    EXPECT_EQ(written(Formula::instance->root), "p1 & p1 & p1 & p1 & p1 & p1 & p1 & p1...");
}

TEST(ErrorLocationTest, ExcerptAroundTheTokenWithACaret) {
    char name[] = "/tmp/modalcheck-location-XXXXXX";
    const int fd = mkstemp(name);
    const std::string text = "first line\n\tp1 & ) & p2\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
    ScannerPlace place;
    // The first line takes bytes 0 to 10 and the tab is byte 11, so the ")" is byte 17 and column
    // 17 - 11 + 1 = 7.
    place.offset = 17;
    place.line = 2;
    place.column = 7;
    place.length = 1;
    const std::string head = std::string(name) + ":2:7: ";
    // The tab is shown as one space, so one byte takes one column and the caret needs only the six
    // characters before column 7, added to the length of the head.
    EXPECT_EQ(ErrorLocation::describe(name, place),
              "c " + head + " p1 & ) & p2\nc " + std::string(head.size() + 6, ' ') + "^\n");
    unlink(name);
    // When the file can't be opened the excerpt is empty, and the caret stands right after the 18
    // characters of "/nonexistent:2:7: ", without the column being added.
    EXPECT_EQ(ErrorLocation::describe("/nonexistent", place),
              "c /nonexistent:2:7: \nc " + std::string(18, ' ') + "^\n");
}

} // namespace
