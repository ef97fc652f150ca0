/*
 * Builds JSON reports, parses their text back and checks the order and values of the fields. While
 * a report collects output, lines sent through Report end up in its "messages" and "verdict"
 * instead of being printed, and this lasts until the report is destroyed. The ending is set before
 * the text is asked for, and a time limit text puts its own line in place of the verdict.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/JsonReport.h"
#include "Kripke.h"
#include "cli/Report.h"
#include "Term.h"

using nlohmann::ordered_json;

namespace {

// The order is that of the text only because ordered_json keeps insertion order; plain
// nlohmann::json would sort the keys.
std::vector<std::string> keysOf(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& field : object.items())
        keys.push_back(field.key());
    return keys;
}

// Fields of their own come after the standard ones, in the order first added.
TEST(JsonReport, AddedFieldsFollowTheStandardOnes) {
    JsonReport report;
    report.add("witness", ordered_json::array({1, 2}));
    report.add("defect", "line 3");
    // Adding a name again changes its value but not its place: "witness" still comes before
    // "defect".
    report.add("witness", "replaced");
    report.setEnding(VerdictClass::incorrect, 10);
    Kripke model;
    const ordered_json object = ordered_json::parse(report.text(model));
    EXPECT_EQ(keysOf(object),
              (std::vector<std::string>{"class", "status", "verdict", "messages", "failure",
                                        "declared", "read", "seconds", "witness", "defect"}));
    EXPECT_EQ(object["witness"], "replaced");
    EXPECT_EQ(object["defect"], "line 3");
    EXPECT_EQ(object["class"], "incorrect");
    EXPECT_EQ(object["status"], 10);
}

TEST(JsonReport, CollectsTheLinesThatWouldHaveBeenPrinted) {
    Kripke model;
    {
        JsonReport report;
        report.collectOutput();
        // One call may carry several lines: it is cut at the line feeds into two messages without
        // them, while the verdict below keeps its own.
        Report::message("c PARSER: %s\nc\n", "syntax error");
        Report::verdict("OK %u\n", 3u);
        const ordered_json object = ordered_json::parse(report.text(model));
        EXPECT_EQ(object["messages"], ordered_json({"c PARSER: syntax error", "c"}));
        EXPECT_EQ(object["verdict"], "OK 3\n");
    }
    testing::internal::CaptureStdout();
    Report::verdict("after\n"); // the report is gone: lines are printed again
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "after\n");
}

// Under the time limit the verdict is the limit's line, and the time is at least the limit.
TEST(JsonReport, TimeLimitTextStandsInForTheVerdict) {
    JsonReport report;
    report.setEnding(VerdictClass::unknown, 20);
    report.noteEvaluation(CHECK_TRUE);
    Kripke model;
    // The test itself takes far less than 30 seconds, so the figure has to come from the limit
    // passed in.
    const ordered_json object =
        ordered_json::parse(report.timeLimitText(model, "UNKNOWN: limit\n", 30));
    EXPECT_EQ(object["verdict"], "UNKNOWN: limit\n");
    EXPECT_GE(object["seconds"].get<double>(), 30.0);
    EXPECT_TRUE(object["failure"].is_null());
}

} // namespace
