// --format=json: the fields of the one object, read back with a JSON parser.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../JsonRecord.h"
#include "ProgramCase.h"

using nlohmann::json;

namespace {

// Read once when the test program starts, so sourcePath and readWholeFile must already work before
// the first test runs. Tests pass the text on, and runJson writes it to a temporary file of its
// own.
const std::string boxAndDiamond = readWholeFile(sourcePath("examples/box-and-diamond.mod"));

// Parses the whole of standard output, so anything but white space before or after the object
// makes json::parse throw and the test fail. Standard error must be empty; a test whose run writes
// there calls runProgram itself, and so does one that needs the path of the problem file, since
// the temporary file is gone when this returns.
json runJson(const std::string& problem, const Stdin& input, int status = 0) {
    TemporaryFile file(problem, ".mod");
    const RunResult result = runProgram({"--format=json", file.path()}, input);
    // EXPECT and not ASSERT: a fatal assertion needs a function that returns void. A wrong status
    // is recorded and the output is still parsed.
    EXPECT_EQ(result.status, status);
    EXPECT_EQ(result.err, "");
    return json::parse(result.out);
}

// The answer reaches the program on standard input, which is why the "answer" field of such runs
// is "-" and not the name of the example.
Stdin example(const std::string& name) {
    return Stdin{Stdin::File, sourcePath("examples/" + name)};
}

// The program runs twice on the same input: once through runJson for the values, and once with a
// file kept here, for the order of the keys and the path.
TEST(JsonOutput, VerifiedModelHasEveryFieldInOrder) {
    const json object = runJson(boxAndDiamond, example("box-and-diamond.sol"));
    TemporaryFile file(boxAndDiamond, ".mod");
    const RunResult result =
        runProgram({"--format=json", file.path()}, example("box-and-diamond.sol"));
    // nlohmann::json sorts its keys by name, so the order in which the program wrote them survives
    // only in an ordered_json.
    const nlohmann::ordered_json inOrder = nlohmann::ordered_json::parse(result.out);
    std::vector<std::string> keys;
    for (const auto& field : inOrder.items())
        keys.push_back(field.key());
    // Equality of the whole list fails on a field that is added, dropped or moved. No "frame" is
    // expected here, because the run names no logic.
    EXPECT_EQ(keys, (std::vector<std::string>{"class", "status", "verdict", "messages", "failure",
                                              "witness", "declared", "read", "seconds",
                                              "schemaVersion", "programVersion", "problem",
                                              "answer", "error", "peakMemoryKiB", "cpuSeconds"}));
    EXPECT_EQ(object["class"], "verified");
    EXPECT_EQ(object["verdict"], "OK 3\n");
    EXPECT_EQ(object["messages"], json::array());
    EXPECT_TRUE(object["failure"].is_null());
    // A braced list of pairs that start with a string becomes a JSON object, and objects compare
    // without regard to the order of their keys.
    EXPECT_EQ(object["declared"], json({{"variables", 3}, {"worlds", 3}}));
    EXPECT_EQ(object["read"], json({{"valuationLines", 3}, {"edgeLines", 2}}));
    EXPECT_TRUE(object["seconds"].is_number());
    EXPECT_GE(object["seconds"].get<double>(), 0.0);
    EXPECT_LT(object["seconds"].get<double>(), 60.0);
    EXPECT_EQ(object["schemaVersion"], 3);
    EXPECT_EQ(object["programVersion"], MODALCHECK_VERSION);
    // Taken from the second run, the one that was given this path; the first run had a file whose
    // name only runJson knew.
    EXPECT_EQ(inOrder["problem"], file.path());
    EXPECT_EQ(object["answer"], "-");
    EXPECT_EQ(object["error"], "");
    // A run of this program takes some hundreds of KiB at least, and less than a minute.
    EXPECT_GT(object["peakMemoryKiB"].get<long>(), 100);
    // The bound is 1048576 KiB, which is 1 GiB: it catches a value in the wrong unit, such as
    // bytes, and is no limit on performance.
    EXPECT_LT(object["peakMemoryKiB"].get<long>(), 1 << 20);
    EXPECT_GE(object["cpuSeconds"].get<double>(), 0.0);
    EXPECT_LT(object["cpuSeconds"].get<double>(), 60.0);
}

// The times are plain decimals, however small: a number like 7.3e-05 is not written.
TEST(JsonOutput, TimesAreWrittenAsPlainDecimals) {
    TemporaryFile file("p1", ".mod");
    // The comma and the closing brace right after the digits are what rule out an exponent: in
    // 7.3e-05 an 'e' follows the 3. Since '.' matches no line break, the pattern also demands that
    // both times stand on one line, with cpuSeconds as the last field.
    const std::regex plain("\"seconds\":[0-9]+\\.[0-9]+,.*\"cpuSeconds\":[0-9]+\\.[0-9]+\\}\n");
    // Times differ from run to run, so one run could pass by luck; twenty give a very small time
    // more chances to show up.
    for (int round = 0; round < 20; ++round) {
        // The answer is named by --solution, so the run needs no standard input and gets a closed
        // one.
        const RunResult result =
            runProgram({"--format=json", "--solution=" + sourcePath("examples/one-world.sol"),
                        file.path()},
                       Stdin{Stdin::Closed, ""});
        EXPECT_TRUE(std::regex_search(result.out, plain)) << result.out;
    }
}

// What the run writes on standard error is in the object too; standard error stays as it was.
TEST(JsonOutput, ErrorHoldsWhatWentToStandardError) {
    TemporaryFile file("p1", ".mod");
    const std::string missing = "modalcheck: cannot open the solution file /nonexistent/a.sol: "
                                "No such file or directory\n";
    // The three rows differ in how much the message matters. An answer that cannot be opened makes
    // the class "usage", and "answer" then holds the path that was tried. An extra operand or a
    // graph that cannot be written leaves the model verified, with "answer" still "-". The rows
    // use file.path(), so the file must be created before them.
    const struct {
        std::vector<std::string> arguments;
        std::string err;
        std::string className;
        std::string answer;
    } rows[] = {
        {{"--solution=/nonexistent/a.sol", file.path()}, missing, "usage", "/nonexistent/a.sol"},
        {{file.path(), "answer.sol"}, "modalcheck: extra operand 'answer.sol' ignored\n",
         "verified", "-"},
        {{"--dot=/nonexistent/g.dot", file.path()},
         "modalcheck: warning: the graph could not be written to /nonexistent/g.dot: No such "
         "file or directory\n",
         "verified", "-"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> arguments{"--format=json"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const RunResult result = runProgram(arguments, model("v 1 1\nv 1 0\n"));
        EXPECT_EQ(result.err, row.err);
        const json object = json::parse(result.out);
        // The field must equal standard error byte for byte, the closing newline included.
        EXPECT_EQ(object["error"], row.err);
        EXPECT_EQ(object["class"], row.className);
        EXPECT_EQ(object["answer"], row.answer);
    }
}

// The schema check at the end of the tests sees every object the tests saw.
TEST(JsonOutput, EveryObjectIsKeptForTheSchemaCheck) {
    TemporaryFile file("p1", ".mod");
    // The record must have grown by exactly this run's output, so the comparison holds only while
    // nothing else appends to the same file between the two reads.
    const std::string before = readWholeFile(recordPath());
    const RunResult result = runProgram({"--format=json", file.path()}, model("v 1 1\nv 1 0\n"));
    EXPECT_EQ(readWholeFile(recordPath()), before + result.out);
}

// The record names the literal, its world and its variable; the node is in formula syntax.
TEST(JsonOutput, FailureRecordOfEachKind) {
    struct Row {
        std::string problem;
        std::string solution;
        json failure;
    };
    // The rows go through codes 1 to 7 in order and end with 0, the empty problem, where world,
    // variable and node are null. "variable" is null as well for codes 3 to 6, where the node is a
    // diamond, an "or" or an "and" and no single literal is at fault. In the second row, [r1] p2
    // at w0 follows the edge to w1, whose line "v 1 0" leaves p2 out, hence world 1 and variable
    // 2. In the seventh, the edge leads to w7 although the header declares one world.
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
    // The same problem file and answer are run as text and as JSON, so the two outputs can be
    // compared step by step. The problem is used in place because the steps give positions in it.
    const RunResult asText =
        runProgram({"--explain", problem}, example("box-and-diamond-wrong.sol"));
    const RunResult asJson =
        runProgram({"--explain", "--format=json", problem}, example("box-and-diamond-wrong.sol"));
    ASSERT_EQ(asJson.status, 0);
    const json object = json::parse(asJson.out);
    const std::string verdict = "ERROR: model is incorrect\np2is not in w_2but its negation is !\n\n";
    EXPECT_EQ(object["verdict"], verdict);
    // rfind with start 0 can only match at the beginning, so this is a prefix test. It must hold
    // before the text is cut at verdict.size() below.
    ASSERT_EQ(asText.out.rfind(verdict, 0), 0u);
    std::vector<std::string> lines; // the witness lines, without "c " and the indentation
    std::istringstream text(asText.out.substr(verdict.size()));
    // The heading has no counterpart in the array; it is read and thrown away so that lines[i] and
    // witness[i] are the same step.
    std::getline(text, lines.emplace_back()); // the heading
    lines.clear();
    // The search starts at index 2, after "c ", and stops at the first character that is not a
    // space: a line starting "c   w_0" is cut at index 4. A line with nothing after the prefix
    // would make substr throw.
    for (std::string line; std::getline(text, line);)
        lines.push_back(line.substr(line.find_first_not_of(' ', 2)));
    const json& witness = object["witness"];
    ASSERT_TRUE(witness.is_array());
    // Fatal, because the loop below indexes the witness by the number of text lines, and reading a
    // const json array past its end is undefined.
    ASSERT_EQ(witness.size(), lines.size());
    // The root step is at depth 0 and is reached by no edge, hence the null edge. Its reason is
    // made of the counts below it: items 3 and false 1 give "1 of its 3 conjuncts is false".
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
    // answerLine and valuationLine count lines of the answer file, while "position" counts lines
    // of the problem file.
    EXPECT_EQ(witness[2]["edge"], json({{"from", 0}, {"successor", 1}, {"answerLine", 8}}));
    EXPECT_EQ(witness[3]["literal"], json({{"variable", 1},
                                           {"negated", false},
                                           {"valueInWorld", "false"},
                                           {"valuationLine", 6}}));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json& step = witness[i];
        // Rebuilds the text line from the fields; the root gives "(<r1>p1 & [r1](p1 | p2) & ~p3)
        // at 3:1 is false: 1 of its 3 conjuncts is false".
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

// A syntax error does not end the run: the verdict is still "OK 1" and the status 0, so only the
// class and the messages tell that the problem is defective. The messages come without their line
// ends, and the bare "c" stays an element of its own.
TEST(JsonOutput, ParseMessagesAreLinesApartFromTheVerdict) {
    const json object = runJson("p1 p2", model("v 1 1\nv 1 0\n"));
    EXPECT_EQ(object["class"], "defective-problem");
    EXPECT_EQ(object["messages"], json({"c PARSER: syntax error near token 'p2'", "c"}));
    EXPECT_EQ(object["verdict"], "OK 1\n");
}

// Unlike a syntax error, an unknown token ends the run with status 255 before there is a verdict.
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
    // The bytes EF BF BD are U+FFFD in UTF-8. The parser rejects strings that are not UTF-8, so a
    // raw FF in the output would already throw in runJson.
    EXPECT_EQ(object["messages"], json({"LEXER: unrecognized token '\xef\xbf\xbd'"}));
}

TEST(JsonOutput, CountsAreThoseDeclaredAndThoseRead) {
    // Lines are positional: with a world short of valuations, the edge line is read as one.
    json object = runJson("p1", model("v 1 3\nv 1 0\nv 0\nv r w0 w1\n"));
    EXPECT_EQ(object["declared"], json({{"variables", 1}, {"worlds", 3}}));
    EXPECT_EQ(object["read"], json({{"valuationLines", 3}, {"edgeLines", 0}}));
    // Edge lines are counted as written: the same edge given twice counts 2.
    object = runJson("p1", model("v 1 1\nv 1 0\nv r w0 w0\nv r w0 w0\n"));
    EXPECT_EQ(object["read"], json({{"valuationLines", 1}, {"edgeLines", 2}}));
    object = runJson("p1", model("v 0 0\n"));
    EXPECT_EQ(object["class"], "not-checkable");
    EXPECT_EQ(object["verdict"], "UNKNOWN: No model was provided.\n\n");
    // A header that declares no model still gives its numbers, those below 1 as 0.
    const std::pair<std::string, json> headers[] = {
        {"v 0 5\n", {{"variables", 0}, {"worlds", 5}}},
        {"v 3 0\n", {{"variables", 3}, {"worlds", 0}}},
        {"v -2 4\n", {{"variables", 0}, {"worlds", 4}}},
        {"v 3\n", {{"variables", 3}, {"worlds", 0}}},
        {"v\n", {{"variables", 0}, {"worlds", 0}}},
    };
    for (const auto& [header, declared] : headers) {
        object = runJson("p1", model(header));
        EXPECT_EQ(object["declared"], declared) << header;
        EXPECT_EQ(object["verdict"], "UNKNOWN: No model was provided.\n\n") << header;
    }
}

// Standard error is not empty here, so runJson cannot be used. "error" repeats the message
// exactly, which in this case has no newline at its end.
TEST(JsonOutput, UnopenableProblemFileStillGivesTheObject) {
    const RunResult result =
        runProgram({"--format=json", "/nonexistent/problem.mod"}, model("v 1 1\nv 1 0\n"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "Problem with opening the formula file\nVerify the path of /nonexistent/problem.mod");
    const json object = json::parse(result.out);
    EXPECT_EQ(object["class"], "defective-problem");
    EXPECT_EQ(object["verdict"], "");
    EXPECT_EQ(object["error"], result.err);
    EXPECT_EQ(object["problem"], "/nonexistent/problem.mod");
}

// A run without a problem, or with an unknown option, prints no object at all, whereas an answer
// file that cannot be opened still gives one of class "usage".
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
