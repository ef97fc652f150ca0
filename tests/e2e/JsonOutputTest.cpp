// --format=json: the fields of the one object, read back with a JSON parser.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramCase.h"

using nlohmann::json;

namespace {

const std::string boxAndDiamond = readWholeFile(sourcePath("examples/box-and-diamond.mod"));

json runJson(const std::string& problem, const Stdin& input, int status = 0) {
    TemporaryFile file(problem, ".mod");
    const RunResult result = runProgram({"--format=json", file.path()}, input);
    EXPECT_EQ(result.status, status);
    EXPECT_EQ(result.err, "");
    return json::parse(result.out);
}

Stdin example(const std::string& name) {
    return Stdin{Stdin::File, sourcePath("examples/" + name)};
}

TEST(JsonOutput, VerifiedModelHasEveryFieldInOrder) {
    const json object = runJson(boxAndDiamond, example("box-and-diamond.sol"));
    TemporaryFile file(boxAndDiamond, ".mod");
    const RunResult result =
        runProgram({"--format=json", file.path()}, example("box-and-diamond.sol"));
    const nlohmann::ordered_json inOrder = nlohmann::ordered_json::parse(result.out);
    std::vector<std::string> keys;
    for (const auto& field : inOrder.items())
        keys.push_back(field.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"class", "status", "verdict", "messages", "failure",
                                              "witness", "declared", "read", "seconds"}));
    EXPECT_EQ(object["class"], "verified");
    EXPECT_EQ(object["verdict"], "OK 3\n");
    EXPECT_EQ(object["messages"], json::array());
    EXPECT_TRUE(object["failure"].is_null());
    EXPECT_EQ(object["declared"], json({{"variables", 3}, {"worlds", 3}}));
    EXPECT_EQ(object["read"], json({{"valuationLines", 3}, {"edgeLines", 2}}));
    EXPECT_TRUE(object["seconds"].is_number());
    EXPECT_GE(object["seconds"].get<double>(), 0.0);
    EXPECT_LT(object["seconds"].get<double>(), 60.0);
}

// The record names the literal, its world and its variable; the node is in formula syntax.
TEST(JsonOutput, FailureRecordOfEachKind) {
    struct Row {
        std::string problem;
        std::string solution;
        json failure;
    };
    const Row rows[] = {
        {"p1 & ~p2", "v 2 1\nv 1 2 0\n",
         {{"code", 1}, {"reason", "opposite-value"}, {"world", 0}, {"variable", 2},
          {"node", "~p2"}}},
        {"[r1] p2", "v 2 2\nv 0\nv 1 0\nv r w0 w1\n",
         {{"code", 2}, {"reason", "no-value"}, {"world", 1}, {"variable", 2}, {"node", "p2"}}},
        {"<r1> p1", "v 1 2\nv 0\nv -1 0\nv r w0 w1\n",
         {{"code", 3}, {"reason", "no-witness"}, {"world", 0}, {"variable", nullptr},
          {"node", "<r1>p1"}}},
        {"p1 | p2", "v 2 1\nv -1 0\n",
         {{"code", 4}, {"reason", "or-false-and-unknown"}, {"world", 0}, {"variable", nullptr},
          {"node", "(p1 | p2)"}}},
        {"p1 | p2", "v 2 1\nv 0\n",
         {{"code", 5}, {"reason", "or-all-unknown"}, {"world", 0}, {"variable", nullptr},
          {"node", "(p1 | p2)"}}},
        {"p1 & p2", "v 2 1\nv 0\n",
         {{"code", 6}, {"reason", "and-unknown"}, {"world", 0}, {"variable", nullptr},
          {"node", "(p1 & p2)"}}},
        {"[r1] p1", "v 1 1\nv 0\nv r w0 w7\n",
         {{"code", 7}, {"reason", "not-a-world"}, {"world", 7}, {"variable", 1},
          {"node", "p1"}}},
        {"", "v 1 1\nv 0\n",
         {{"code", 0}, {"reason", "none"}, {"world", nullptr}, {"variable", nullptr},
          {"node", nullptr}}},
    };
    for (const Row& row : rows) {
        const json object = runJson(row.problem, model(row.solution));
        EXPECT_EQ(object["failure"], row.failure) << row.problem << "\n" << object.dump();
    }
}

// With --explain the witness is an array of steps, read back here, each telling what its text
// line tells; the verdict's text then holds the verdict alone.
TEST(JsonOutput, WitnessIsAnArrayOfStepsApartFromTheVerdict) {
    const std::string problem = sourcePath("examples/box-and-diamond.mod");
    const RunResult asText =
        runProgram({"--explain", problem}, example("box-and-diamond-wrong.sol"));
    const RunResult asJson =
        runProgram({"--explain", "--format=json", problem}, example("box-and-diamond-wrong.sol"));
    ASSERT_EQ(asJson.status, 0);
    const json object = json::parse(asJson.out);
    const std::string verdict = "ERROR: model is incorrect\np2is not in w_2but its negation is !\n\n";
    EXPECT_EQ(object["verdict"], verdict);
    ASSERT_EQ(asText.out.rfind(verdict, 0), 0u);
    std::vector<std::string> lines; // the witness lines, without "c " and the indentation
    std::istringstream text(asText.out.substr(verdict.size()));
    std::getline(text, lines.emplace_back()); // the heading
    lines.clear();
    for (std::string line; std::getline(text, line);)
        lines.push_back(line.substr(line.find_first_not_of(' ', 2)));
    const json& witness = object["witness"];
    ASSERT_TRUE(witness.is_array());
    ASSERT_EQ(witness.size(), lines.size());
    const json first = {{"depth", 0},
                        {"kind", "conjunction"},
                        {"world", 0},
                        {"edge", nullptr},
                        {"formula", "(<r1>p1 & [r1](p1 | p2) & ~p3)"},
                        {"written", nullptr},
                        {"position", {{"line", 3}, {"column", 1}}},
                        {"value", "false"},
                        {"reason", "1 of its 3 conjuncts is false"},
                        {"literal", nullptr},
                        {"items", 3},
                        {"false", 1},
                        {"unknown", 0}};
    EXPECT_EQ(witness[0], first);
    EXPECT_EQ(witness[2]["edge"], json({{"from", 0}, {"successor", 1}, {"answerLine", 8}}));
    EXPECT_EQ(witness[3]["literal"], json({{"variable", 1},
                                           {"negated", false},
                                           {"valueInWorld", "false"},
                                           {"valuationLine", 6}}));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json& step = witness[i];
        EXPECT_NE(lines[i].find(step["formula"].get<std::string>() + " at " +
                                std::to_string(step["position"]["line"].get<int>()) + ":" +
                                std::to_string(step["position"]["column"].get<int>()) + " is " +
                                step["value"].get<std::string>() + ": " +
                                step["reason"].get<std::string>()),
                  std::string::npos)
            << lines[i];
        EXPECT_NE(lines[i].find("w_" + std::to_string(step["world"].get<int>())),
                  std::string::npos);
    }
    // without a witness to show the field is null, and a run without --explain has none
    EXPECT_TRUE(runJson(boxAndDiamond, example("box-and-diamond.sol"))["witness"].is_null());
    EXPECT_TRUE(runJson(boxAndDiamond, example("box-and-diamond-wrong.sol"))["witness"].is_null());
}

TEST(JsonOutput, ParseMessagesAreLinesApartFromTheVerdict) {
    const json object = runJson("p1 p2", model("v 1 1\nv 1 0\n"));
    EXPECT_EQ(object["class"], "defective-problem");
    EXPECT_EQ(object["messages"], json({"c PARSER: syntax error near token 'p2'", "c"}));
    EXPECT_EQ(object["verdict"], "OK 1\n");
}

TEST(JsonOutput, LexerRejectionHasNoVerdict) {
    const json object = runJson("p1 & x", model("v 1 1\nv 1 0\n"), 255);
    EXPECT_EQ(object["class"], "defective-problem");
    EXPECT_EQ(object["status"], 255);
    EXPECT_EQ(object["messages"], json({"LEXER: unrecognized token 'x'"}));
    EXPECT_EQ(object["verdict"], "");
}

// A byte that is not UTF-8 cannot be written in JSON text: it becomes U+FFFD.
TEST(JsonOutput, BytesThatAreNotUtf8AreReplaced) {
    const json object = runJson("p1 & \xff", model("v 1 1\nv 1 0\n"), 255);
    EXPECT_EQ(object["messages"], json({"LEXER: unrecognized token '\xef\xbf\xbd'"}));
}

TEST(JsonOutput, CountsAreThoseDeclaredAndThoseRead) {
    // Lines are positional: with a world short of valuations, the edge line is read as one.
    json object = runJson("p1", model("v 1 3\nv 1 0\nv 0\nv r w0 w1\n"));
    EXPECT_EQ(object["declared"], json({{"variables", 1}, {"worlds", 3}}));
    EXPECT_EQ(object["read"], json({{"valuationLines", 3}, {"edgeLines", 0}}));
    object = runJson("p1", model("v 1 1\nv 1 0\nv r w0 w0\nv r w0 w0\n"));
    EXPECT_EQ(object["read"], json({{"valuationLines", 1}, {"edgeLines", 2}}));
    object = runJson("p1", model("v 0 0\n"));
    EXPECT_EQ(object["class"], "not-checkable");
    EXPECT_EQ(object["verdict"], "UNKNOWN: No model was provided.\n\n");
}

TEST(JsonOutput, UnopenableProblemFileStillGivesTheObject) {
    const RunResult result =
        runProgram({"--format=json", "/nonexistent/problem.mod"}, model("v 1 1\nv 1 0\n"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "Problem with opening the formula file\nVerify the path of /nonexistent/problem.mod");
    const json object = json::parse(result.out);
    EXPECT_EQ(object["class"], "defective-problem");
    EXPECT_EQ(object["verdict"], "");
}

TEST(JsonOutput, UsageErrorsStayOnStandardError) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--format=json"},
          std::vector<std::string>{"--format=json", "--bogus", "problem.mod"}}) {
        const RunResult result = runProgram(arguments, model("v 1 1\nv 1 0\n"));
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "");
    }
}

} // namespace
