// The two output forms of a verdict, made from the value alone: the text as printed, and the
// JSON object with its fields in their order.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../JsonRecord.h"
#include "TreeHelpers.h"
#include "cli/JsonRenderer.h"
#include "cli/JsonText.h"
#include "cli/TextRenderer.h"
#include "cli/Verdict.h"

using nlohmann::ordered_json;

namespace {

using namespace tree;

// ordered_json keeps the fields in the order they were parsed, so this is their order in the text;
// plain nlohmann::json would sort the keys and hide a misplaced field.
std::vector<std::string> keysOf(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& field : object.items())
        keys.push_back(field.key());
    return keys;
}

// Sets the class, status, text and model and leaves the rest at its defaults, so a test can add
// one field and see its effect alone.
Verdict refuted() {
    Verdict verdict;
    verdict.verdictClass = VerdictClass::unsatRefuted;
    verdict.status = 11;
    verdict.text = "ERROR: UNSATISFIABLE claim refuted by a model of 1 world\n";
    verdict.model = "c s SATISFIABLE\nc v 1 1\nc v 0\n";
    return verdict;
}

class VerdictRenderers : public TreeFixture {};

TEST_F(VerdictRenderers, TextIsTheVerdictThenWhatTheOptionsAdd) {
    Verdict verdict = refuted();
    verdict.messages = "c PARSER: syntax error\nc\n"; // printed as they came, not again
    EXPECT_EQ(TextRenderer::text(verdict),
              "ERROR: UNSATISFIABLE claim refuted by a model of 1 world\n"
              "c s SATISFIABLE\nc v 1 1\nc v 0\n");
    Verdict explained;
    explained.text = "UNKNOWN: \n";
    explained.witness = "c no formula was read, so there is no witness\n";
    EXPECT_EQ(TextRenderer::text(explained),
              "UNKNOWN: \nc no formula was read, so there is no witness\n");
    EXPECT_EQ(TextRenderer::text(Verdict{}), "");
}

// What the text output writes from any byte on is the rest of the whole: a run writes the
// verdict first and what the options add later.
TEST_F(VerdictRenderers, TextIsWrittenFromWhereItWasLeft) {
    Verdict verdict = refuted();
    verdict.witness = "c w\n";
    const std::string whole = TextRenderer::text(verdict);
    // The loop goes one past the end, where nothing must be written; substr would throw for that
    // offset, so the expected text is chosen by the size first.
    for (std::size_t from = 0; from <= whole.size() + 1; ++from) {
        char* buffer = nullptr;
        std::size_t size = 0;
        // The buffer and size of a memory stream are settled only by a flush or close, so it is
        // closed before they are read. The buffer belongs to the caller and is released with free.
        FILE* out = open_memstream(&buffer, &size);
        ASSERT_NE(out, nullptr);
        // The result is the length of the whole text whatever the offset, not the count of bytes
        // just written.
        EXPECT_EQ(TextRenderer::write(verdict, from, out), whole.size());
        std::fclose(out);
        EXPECT_EQ(std::string(buffer, size), from < whole.size() ? whole.substr(from) : "")
            << from;
        std::free(buffer);
    }
}

TEST_F(VerdictRenderers, JsonHoldsEveryFieldInItsOrder) {
    Verdict verdict = refuted();
    // The tab, the quotes and the line feeds need care in JSON; the three line feeds here end the
    // three entries of the array expected below.
    verdict.messages = "LEXER: warning: '\t'\nc PARSER: syntax error near token 'p2'\nc\n";
    // In order: declared variables, declared worlds, valuation lines read, edge lines read.
    verdict.counts = Verdict::Counts{3, 2, 2, 5};
    verdict.seconds = 0.0000126;
    verdict.problem = "problem.mod";
    verdict.answer = "-";
    verdict.error = "modalcheck: warning: the graph could not be written to g.dot: Permission "
                    "denied\n";
    // 0.49 microseconds is under half of one and becomes 0.0. As cpuSeconds is the last field
    // here, the closing brace follows it directly in the text searched below.
    verdict.resources = ResourceUse{2048, 0.00000049};
    const std::string text = JsonRenderer::text(verdict);
    recordJsonLines(text);
    ASSERT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\n'), text.size() - 1); // one line
    const ordered_json object = ordered_json::parse(text);
    EXPECT_EQ(keysOf(object),
              (std::vector<std::string>{"class", "status", "verdict", "messages", "failure",
                                        "witness", "declared", "read", "seconds",
                                        "schemaVersion", "programVersion", "problem", "answer",
                                        "error", "peakMemoryKiB", "cpuSeconds"}));
    EXPECT_EQ(object["class"], "unsatisfiability-refuted");
    EXPECT_EQ(object["status"], 11);
    EXPECT_EQ(object["verdict"], TextRenderer::text(verdict));
    EXPECT_EQ(object["messages"], ordered_json({"LEXER: warning: '\t'",
                                                "c PARSER: syntax error near token 'p2'", "c"}));
    // Parts that were not set are written as null and keep their place among the keys.
    EXPECT_TRUE(object["failure"].is_null());
    EXPECT_TRUE(object["witness"].is_null());
    EXPECT_EQ(object["declared"], ordered_json({{"variables", 3}, {"worlds", 2}}));
    EXPECT_EQ(object["read"], ordered_json({{"valuationLines", 2}, {"edgeLines", 5}}));
    EXPECT_EQ(object["seconds"], 0.000013); // to the microsecond
    // The parsed number would compare equal for 1.3e-05 too, so the notation is looked for in the
    // raw text.
    EXPECT_NE(text.find("\"seconds\":0.000013,"), std::string::npos) << "a plain decimal";
    EXPECT_EQ(object["schemaVersion"], 3);
    EXPECT_EQ(object["programVersion"], MODALCHECK_VERSION);
    EXPECT_EQ(object["problem"], "problem.mod");
    EXPECT_EQ(object["answer"], "-");
    EXPECT_EQ(object["error"], verdict.error);
    EXPECT_EQ(object["peakMemoryKiB"], 2048);
    EXPECT_NE(text.find("\"cpuSeconds\":0.0}"), std::string::npos) << text;
}

// A batch's line adds the manifest line last; a line that names no pair has no file names.
TEST_F(VerdictRenderers, JsonOfABatchLineEndsWithItsManifestLine) {
    Verdict verdict;
    verdict.verdictClass = VerdictClass::manifestError;
    verdict.status = 41;
    verdict.error = "modalcheck: manifest line 7: a file name is not empty\n";
    verdict.manifestLine = 7;
    const std::string text = JsonRenderer::text(verdict);
    recordJsonLines(text);
    const ordered_json object = ordered_json::parse(text);
    EXPECT_EQ(keysOf(object).back(), "manifestLine");
    EXPECT_EQ(object["manifestLine"], 7);
    EXPECT_TRUE(object["problem"].is_null());
    EXPECT_TRUE(object["answer"].is_null());
    EXPECT_EQ(object["class"], "manifest-error");
}

// Numbers with a fraction are plain decimals to the microsecond, whatever their size.
TEST(JsonText, FractionsArePlainDecimals) {
    // The edges of the format: 7.3e-05 must not keep its exponent, 0.4 microseconds rounds to
    // zero, minus zero loses its sign, a whole number keeps one digit after the point, and
    // 10000000.25 keeps its digits on both sides.
    const std::pair<double, const char*> cases[] = {
        {7.3e-05, "0.000073"}, {0.0000004, "0.0"},    {0, "0.0"},        {-0.0, "0.0"},
        {2, "2.0"},            {0.5, "0.5"},          {900.000131, "900.000131"},
        {1e7 + 0.25, "10000000.25"}, {-1.5, "-1.5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(JsonText::decimal(value), text) << value;
    // Fractions nested in arrays and objects get the same form, while the integer 1 stays without
    // a point.
    const nlohmann::ordered_json object = {{"a", {0.000073, 1, "x"}}, {"b", {{"c", 1e-6}}}};
    EXPECT_EQ(JsonText::of(object), "{\"a\":[0.000073,1,\"x\"],\"b\":{\"c\":0.000001}}");
}

// The status as a parent process sees it; a message cut before its line feed is a line.
TEST_F(VerdictRenderers, JsonStatusIsTheParentsAndMessagesAreLines) {
    Verdict verdict;
    verdict.verdictClass = VerdictClass::usage;
    // A parent gets the low eight bits of an exit status, so -2 is seen as 256 - 2 = 254.
    verdict.status = -2;
    // The byte 0xff cannot occur in UTF-8, which JSON text must be, so the replacement character
    // U+FFFD, bytes ef bf bd, is expected in its place.
    verdict.messages = "LEXER: unrecognized token '\xff'";
    const ordered_json object = ordered_json::parse(JsonRenderer::text(verdict));
    EXPECT_EQ(object["status"], 254);
    EXPECT_EQ(object["verdict"], "");
    EXPECT_EQ(object["messages"], ordered_json({"LEXER: unrecognized token '\xef\xbf\xbd'"}));
}

TEST_F(VerdictRenderers, JsonFailureNamesTheRecordedNode) {
    struct Case {
        Verdict::Failure failure;
        ordered_json expected;
    };
    // Only the literal gives a variable, 3 from ~p3; the failure at the conjunction names its node
    // and leaves the variable null.
    Term* literal = negate(p(3));
    Term* conjunction = conj({p(1), diamond(p(2))});
    // The code decides what is shown: with CODE_NONE the world and node are null although the row
    // sets both, and 42, which has no name, keeps its number with the reason "unknown".
    const Case cases[] = {
        {{CODE_OPPOSITE_VALUE, 2, literal},
         {{"code", 1}, {"reason", "opposite-value"}, {"world", 2}, {"variable", 3},
          {"node", "~p3"}}},
        {{CODE_AND_UNKNOWN, 7, conjunction},
         {{"code", 6}, {"reason", "and-unknown"}, {"world", 7}, {"variable", nullptr},
          {"node", "(p1 & <r1>p2)"}}},
        // nothing recorded: a false constant, or no formula
        {{CODE_NONE, 0, literal},
         {{"code", 0}, {"reason", "none"}, {"world", nullptr}, {"variable", nullptr},
          {"node", nullptr}}},
        {{CODE_NOT_A_WORLD, 9, nullptr},
         {{"code", 7}, {"reason", "not-a-world"}, {"world", 9}, {"variable", nullptr},
          {"node", nullptr}}},
        {{42, 1, nullptr},
         {{"code", 42}, {"reason", "unknown"}, {"world", 1}, {"variable", nullptr},
          {"node", nullptr}}},
    };
    for (const Case& row : cases) {
        Verdict verdict;
        verdict.verdictClass = VerdictClass::unknown;
        verdict.failure = row.failure;
        const ordered_json object = ordered_json::parse(JsonRenderer::text(verdict));
        EXPECT_EQ(object["failure"], row.expected) << row.expected.dump();
    }
}

} // namespace
