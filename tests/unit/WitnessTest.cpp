// The witness of --explain: every step checked against the model on random formulas and
// answers, and the rules of what it lists, in what order and how much.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kripke.h"
#include "Term.h"
#include "explain/Witness.h"
#include "WitnessCheck.h"
#include "WitnessInputs.h"
#include "explain/WitnessJson.h"
#include "explain/WitnessPrinter.h"

namespace {

using namespace witnessinputs;

// Checks the explanations of why a formula is false or unknown in a model with three truth values.
// In each test a ParsedProblem takes the formula and a ReadAnswer gives the model with the line
// numbers of its answer text. Witness::explain then turns the formula's root into a flat list of
// steps, whose depths make it a tree. The steps are judged by witnesscheck::check against the
// model, or as text and JSON against what the model and the answer lines say. One test draws
// random inputs, the others use small models whose expected steps can be worked out by hand.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The printed line names the world, the value and the answer lines the witness relies on.
std::string checkPrinted(const Witness::Step& step, const std::string& line,
                         const RandomAnswer& answer) {
    // A step of kind more stands for the items a list left out, so its line has no value or answer
    // line to look for and the other checks are skipped.
    if (step.kind == Witness::Kind::more)
        return contains(line, "more") ? "" : "a cut list without its count: " + line;
    if (!contains(line, "w_" + std::to_string(step.world) + ": ") &&
        !contains(line, "w_" + std::to_string(step.world) + " (edge"))
        return "the world is not named: " + line;
    if (!contains(line, step.value == CHECK_FALSE ? " is false" : " is unknown"))
        return "the value is not named: " + line;
    if (step.throughEdge &&
        !contains(line, "answer line " +
                            std::to_string(answer.edgeLines[step.from][step.index]) + ")"))
        return "the edge's answer line is wrong: " + line;
    // Two cases cite no valuation line: a world past the end of valuationLines, where the index
    // would also be out of range, and p0, whose line says that it never has a value.
    if (step.kind == Witness::Kind::literal && step.world < answer.valuationLines.size() &&
        !contains(line, "p0 never") &&
        !contains(line, "answer line " + std::to_string(answer.valuationLines[step.world])))
        return "the valuation's answer line is wrong: " + line;
    // An empty text means the line passed; the caller compares with "" so that a failure prints
    // the reason itself.
    return "";
}

TEST(WitnessTest, EveryStepOfRandomWitnessesHoldsInTheModel) {
    // The seed is a constant, and each assertion below prints the formula and the answer, so a
    // failing round can be tried again by itself.
    DeterministicRandom random(20261218);
    int nbFalse = 0, nbUnknown = 0, nbTrue = 0, nbShownAbove = 0, nbCut = 0, nbWritten = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string formula = "begin\n" + randomFormula(random, 1 + random.below(5)) + "\nend\n";
        const RandomAnswer answer(random);
        ParsedProblem problem(formula);
        ASSERT_EQ(problem.parsed, 0) << formula << problem.messages;
        ReadAnswer read(answer.text);
        // The verdict is asked of the static Formula::instance, not of problem, so it counts on
        // that pointer standing for the formula parsed just above.
        const int verdict = Formula::instance->checkFormula(read.model);
        // At most three items a list is low on purpose: random formulas are small, and a larger
        // number would seldom give the cut lists counted in nbCut.
        Witness witness(read.model, Witness::Budget{12, 3});
        const std::vector<Witness::Step> steps = witness.explain(problem.root());
        const std::string failure = witnesscheck::check(steps, read.model, problem.root(), verdict);
        ASSERT_EQ(failure, "") << formula << answer.text;
        const WitnessPrinter printer(read.model, read.lines, problem.spans());
        for (const Witness::Step& step : steps) {
            const std::string line = printer.lineOf(step);
            ASSERT_EQ(checkPrinted(step, line, answer), "") << formula << answer.text;
            nbShownAbove += step.kind == Witness::Kind::shownAbove;
            nbCut += step.kind == Witness::Kind::more;
            nbWritten += contains(line, "(written ");
        }
        (verdict == CHECK_TRUE ? nbTrue : verdict == CHECK_FALSE ? nbFalse : nbUnknown) += 1;
    }
    // the cases reach every verdict, repeated steps, cut lists and source texts
    EXPECT_GT(nbFalse, 300);
    // The verdict counters count rounds, so each verdict must come up in more than a tenth of the
    // 3000. The counters for repeated steps, cut lists and source texts count steps, and one round
    // can add several.
    EXPECT_GT(nbUnknown, 300);
    EXPECT_GT(nbTrue, 300);
    EXPECT_GT(nbShownAbove, 50);
    EXPECT_GT(nbCut, 50);
    EXPECT_GT(nbWritten, 300);
}

struct Case {
    const char* formula;
    const char* answer;
    // Compared character by character, with two spaces of indentation for each depth. Positions
    // are line:column from 1 in the formula text, so p2 in "p1 & p2" is at 1:6.
    std::vector<const char*> lines; // the witness lines, without "c "
};

const char* const threeWorlds = "s SATISFIABLE\nv 3 3\nv 1 0\nv 1 2 0\nv -1 0\n"
                                "v r w0 w1\nv r w0 w2\n";

// What is listed depends on the operator: a conjunction shows the conjuncts that keep it from
// being true, a disjunction that is not true shows its disjuncts, a box one successor and a
// diamond its successors. In the first row p1 holds, so only p2 is listed.
TEST(WitnessTest, ListsWhatFailsAndNotWhatHolds) {
    // Values are combined operand by operand: p1 | ~p1 | p3 is unknown, not true, when p1 has no
    // value, since p1 and ~p1 are then both unknown.
    const Case cases[] = {
        {"p1 & p2", "s SATISFIABLE\nv 2 1\nv 1 0\n",
         {"w_0: (p1 & p2) at 1:1 is unknown: none of its 2 conjuncts is false, 1 is unknown",
          "  w_0: p2 at 1:6 is unknown: the valuation of w_0 (answer line 3) has no value for p2"}},
        {"p1 | ~p1 | p3", "s SATISFIABLE\nv 3 1\nv 0\n",
         {"w_0: (p1 | ~p1 | p3) at 1:1 is unknown: none of its 3 disjuncts is true (0 false, 3 unknown)",
          "  w_0: p1 at 1:1 is unknown: the valuation of w_0 (answer line 3) has no value for p1",
          "  w_0: ~p1 at 1:6 is unknown: the valuation of w_0 (answer line 3) has no value for p1",
          "  w_0: p3 at 1:12 is unknown: the valuation of w_0 (answer line 3) has no value for p3"}},
        // the box takes the first successor where p2 is not true: w_1 gives it no value
        {"[r1] ~p2", "s SATISFIABLE\nv 2 3\nv 0\nv 0\nv 2 0\nv r w0 w1\nv r w0 w2\n",
         {"w_0: [r1]~p2 at 1:1 is unknown: its operand is unknown at the successor below",
          "  w_1 (edge w_0 -> w_1, answer line 6): ~p2 at 1:6 is unknown: the valuation of w_1 (answer "
          "line 4) has no value for p2"}},
        {"<r1> ~p2", threeWorlds,
         {"w_0: <r1>~p2 at 1:1 is unknown: none of its 2 successors makes the operand true",
          "  w_1 (edge w_0 -> w_1, answer line 6): ~p2 at 1:6 is false: the valuation of w_1 (answer line "
          "4) has p2",
          "  w_2 (edge w_0 -> w_2, answer line 7): ~p2 at 1:6 is unknown: the valuation of w_2 (answer "
          "line 5) has no value for p2"}},
        {"<r1> p1 & p7 & p0", threeWorlds,
         {"w_0: (<r1>p1 & p7 & p0) at 1:1 is unknown: none of its 3 conjuncts is false, 2 are unknown",
          "  w_0: p7 at 1:11 is unknown: the valuation of w_0 (answer line 3) has no value for p7, and the "
          "header (answer line 2) declares only 3 variables",
          "  w_0: p0 at 1:16 is unknown: p0 never has a value: an answer cannot give it one (0 ends a "
          "valuation line)"}},
        {"p3", "s SATISFIABLE\nv 3 1\n",
         {"w_0: p3 at 1:1 is unknown: w_0 has no valuation line in the answer, so p3 has no value"}},
        {"[r1] [r1] p3", "s SATISFIABLE\nv 3 2\nv 0\nv 0\nv r w0 w1\nv r w1 w5\n",
         {"w_0: [r1][r1]p3 at 1:1 is unknown: its operand is unknown at the successor below",
          "  w_1 (edge w_0 -> w_1, answer line 5): [r1]p3 at 1:6 is unknown: its operand is unknown at the "
          "successor below",
          "    w_5 (edge w_1 -> w_5, answer line 6): p3 at 1:11 is unknown: w_5 is not a world of the model "
          "(it has 2 worlds)"}},
        {"<r1> p1", "s SATISFIABLE\nv 1 1\nv 1 0\n",
         {"w_0: <r1>p1 at 1:1 is unknown: w_0 has no successor"}},
        // merging the boxes nests their operands: the chain is one step over its four
        // operands, where each stands in the problem file
        {"[r1] p1 & [r1] p2 & [r1] p3 & [r1] p4", "s SATISFIABLE\nv 4 2\nv 0\nv -1 -2 -3 -4 0\nv r w0 w1\n",
         {"w_0: ([r1](p4 & (p2 & (p1 & p3)))) (written [r1] p1 & [r1] p2 & [r1] p3 & [r1] p4) at "
          "1:1 is false: 1 of its 1 conjunct is false",
          "  w_0: [r1](p4 & (p2 & (p1 & p3))) at 1:31 is false: its operand is false at the "
          "successor below",
          "    w_1 (edge w_0 -> w_1, answer line 5): (p4 & (p2 & (p1 & p3))) at 1:36 is false: 4 of "
          "its 4 conjuncts are false",
          "      w_1: p4 at 1:36 is false: the valuation of w_1 (answer line 4) has ~p4",
          "      w_1: p2 at 1:16 is false: the valuation of w_1 (answer line 4) has ~p2",
          "      w_1: p1 at 1:6 is false: the valuation of w_1 (answer line 4) has ~p1",
          "      w_1: p3 at 1:26 is false: the valuation of w_1 (answer line 4) has ~p3"}},
        // implications and negations are rewritten; the text the user wrote is shown beside;
        // a disjunct that is a leaf comes after the others
        {"~(p1 -> false) | p2", "s SATISFIABLE\nv 2 1\nv -1 -2 0\n",
         {"w_0: ((p1 & true) | p2) (written ~(p1 -> false) | p2) at 1:1 is false: all its 2 "
          "disjuncts are false",
          "  w_0: (p1 & true) (written ~(p1 -> false)) at 1:1 is false: 1 of its 2 conjuncts is "
          "false",
          "    w_0: p1 at 1:3 is false: the valuation of w_0 (answer line 3) has ~p1",
          "  w_0: p2 at 1:18 is false: the valuation of w_0 (answer line 3) has ~p2"}},
    };
    for (const Case& row : cases) {
        ParsedProblem problem(row.formula);
        ReadAnswer read(row.answer);
        // The default budget is used here; no expected list below is cut by it.
        Witness witness(read.model);
        const std::vector<Witness::Step> steps = witness.explain(problem.root());
        const WitnessPrinter printer(read.model, read.lines, problem.spans());
        std::vector<std::string> lines;
        // lineOf gives the text without indentation, so the depth is turned into spaces here: a
        // step at depth 3 gets six.
        for (const Witness::Step& step : steps)
            lines.push_back(std::string(2 * step.depth, ' ') + printer.lineOf(step));
        // Comparing the whole lists checks the wording, the order and the absence of extra steps
        // at once. A failing row does not stop the rows after it.
        EXPECT_EQ(lines, std::vector<std::string>(row.lines.begin(), row.lines.end()))
            << row.formula;
    }
}

TEST(WitnessTest, LeavesFirstAndBoundedWithTheCountLeftOut) {
    // ~p1 is false: the chain of boxes, a longer witness, comes after the literals.
    std::string formula = "[r1] [r1] ~p1 & ~p1";
    // Adds 30 more ~p1, which with the first makes 31 literals, and 30 boxes over p2 and p3 in
    // turn. Both worlds have p1 true and p2 and p3 false, so every conjunct is false.
    for (int i = 0; i < 30; ++i)
        formula += " & ~p1 & [r1] p" + std::to_string(2 + i % 2);
    ParsedProblem problem(formula);
    ReadAnswer read("s SATISFIABLE\nv 3 2\nv 1 -2 -3 0\nv 1 -2 -3 0\nv r w0 w1\nv r w1 w0\n");
    // Ten steps are just enough for the root, the eight items a list may show and the closing
    // count.
    Witness witness(read.model, Witness::Budget{10, 8});
    const std::vector<Witness::Step> steps = witness.explain(problem.root());
    EXPECT_EQ(witnesscheck::check(steps, read.model, problem.root(), CHECK_FALSE), "");
    // Must stop the test on failure: steps[1] and steps.back() below need a list that is long
    // enough.
    ASSERT_GE(steps.size(), 3u);
    // The formula starts with a box, so a literal in first place shows that the items were
    // reordered.
    EXPECT_EQ(steps[1].kind, Witness::Kind::literal);
    const Witness::Step& last = steps.back();
    EXPECT_EQ(last.kind, Witness::Kind::more);
    // The count stands at the depth of the items it replaces, right under the root at depth 0.
    EXPECT_EQ(last.depth, 1u);
    // the normalisation merges the boxes into one: 31 literals and a box are false; the root,
    // eight of them (a list shows eight at most) and the count of the others are shown
    EXPECT_EQ(steps[0].nbFalse, 32u);
    EXPECT_EQ(steps.size(), 10u);
    // 32 false conjuncts less the 8 shown leave 24 for the last step to announce.
    EXPECT_EQ(last.nbItems, steps[0].nbFalse - 8);
}

// The witness as JSON, written and parsed back: one object a step, every field in its order,
// each saying what the text line says.
TEST(WitnessTest, JsonHoldsEachStepAndReadsBack) {
    ParsedProblem problem("begin\n  [r1] (p1 | ~p2) &\n  <r1> p3 & (p1 <-> p2)\nend\n");
    // The comment line moves the valuations down by one, so w_0 has the fourth line of the text
    // and the first edge the seventh. Line numbers worked out from the world alone would be wrong
    // here.
    ReadAnswer read("s SATISFIABLE\nv 3 3\nc a comment\nv 1 2 0\nv -1 2 0\nv 0\n"
                    "v r w0 w1\nv r w0 w2\nv r w1 w5\n");
    // With one item a list, the disjunction p1 | ~p2, false twice over at w_1, must be cut; this
    // brings in the step of kind more that the end of the test asks for.
    const std::vector<Witness::Step> steps = Witness(read.model, Witness::Budget{40, 1})
                                                 .explain(problem.root());
    const std::vector<DescribedStep> described =
        WitnessDescription(read.model, read.lines, problem.spans()).describe(steps);
    // ordered_json keeps the fields as they were written, while the plain json type sorts them by
    // name and would hide a wrong order. Going through dump and parse tests the text, not just the
    // object in memory.
    const nlohmann::ordered_json parsed =
        nlohmann::ordered_json::parse(WitnessJson::of(described).dump());
    ASSERT_TRUE(parsed.is_array());
    // The loop uses one index for steps, described and parsed, so their sizes must agree before it
    // starts.
    ASSERT_EQ(parsed.size(), steps.size());
    const std::vector<std::string> fields = {"depth",    "kind",   "world",   "edge",
                                             "formula",  "written", "position", "value",
                                             "reason",   "literal", "items",    "false",
                                             "unknown"};
    bool sawEdge = false, sawLiteral = false, sawMore = false, sawPosition = false;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const nlohmann::ordered_json& object = parsed[i];
        const DescribedStep& step = described[i];
        std::vector<std::string> names;
        for (auto field = object.begin(); field != object.end(); ++field)
            names.push_back(field.key());
        // Each object must have all thirteen names, whatever its kind; a field that does not apply
        // is null, not left out.
        EXPECT_EQ(names, fields) << i;
        EXPECT_EQ(object["depth"], step.depth);
        EXPECT_EQ(object["world"], step.world);
        EXPECT_EQ(object["kind"], WitnessDescription::kindName(step.kind));
        const std::string line = WitnessPrinter::lineOf(step);
        // The whole line of such a step is its reason and it has no value. The checks further down
        // read the value as a string, which would throw on null, hence the continue.
        if (step.kind == Witness::Kind::more) {
            sawMore = true;
            EXPECT_TRUE(object["value"].is_null());
            EXPECT_EQ(object["reason"], line);
            EXPECT_EQ(object["items"], steps[i].nbItems);
            continue;
        }
        // Formula, value and reason must each be found in the printed line, so the JSON and the
        // text cannot drift apart.
        EXPECT_NE(line.find(object["formula"].get<std::string>()), std::string::npos) << line;
        EXPECT_NE(line.find(" is " + object["value"].get<std::string>()), std::string::npos);
        EXPECT_NE(line.find(object["reason"].get<std::string>()), std::string::npos) << line;
        // The edge is null for a step that stays in the world of its parent, as a conjunct does,
        // and for the root.
        if (!object["edge"].is_null()) {
            sawEdge = true;
            EXPECT_EQ(object["edge"]["from"], steps[i].from);
            EXPECT_EQ(object["edge"]["successor"], steps[i].index);
            EXPECT_EQ(object["edge"]["answerLine"],
                      read.lines.edgeLine(steps[i].from, steps[i].index));
        }
        // The blanks and " is " around the position make the match exact: column 1 is not found in
        // "1:12 is ".
        if (!object["position"].is_null()) {
            sawPosition = true;
            EXPECT_NE(line.find(" at " + std::to_string(object["position"]["line"].get<int>()) +
                                ":" + std::to_string(object["position"]["column"].get<int>()) +
                                " is "),
                      std::string::npos)
                << line;
        }
        if (step.kind == Witness::Kind::literal) {
            sawLiteral = true;
            const nlohmann::ordered_json& literal = object["literal"];
            EXPECT_EQ(literal["variable"], step.literal->variable);
            EXPECT_EQ(literal["negated"], step.literal->negated);
            // The sign carries the value: above zero is true, below zero false, and zero means the
            // valuation gives none.
            const int value = read.model.valueOf(step.world, step.literal->variable);
            // This is the value of the variable, not of the literal: for ~p2 at w_1, where p2 is
            // true, it is "true" although the step itself is false.
            EXPECT_EQ(literal["valueInWorld"], value > 0 ? "true" : value < 0 ? "false" : "none");
            // An edge may lead to a world the model does not have, so the line is compared only
            // for worlds it has.
            if (read.model.hasWorld(step.world)) {
                EXPECT_EQ(literal["valuationLine"], read.lines.valuationLine(step.world));
            }
        } else {
            EXPECT_TRUE(object["literal"].is_null());
        }
        const bool list = step.kind == Witness::Kind::conjunction ||
                          step.kind == Witness::Kind::disjunction;
        // The two counts are filled for conjunctions and disjunctions and null for every other
        // kind that gets here.
        EXPECT_EQ(object["false"].is_null(), !list);
        if (list) {
            EXPECT_EQ(object["false"], steps[i].nbFalse);
            EXPECT_EQ(object["unknown"], steps[i].nbUnknown);
        }
    }
    // Most checks above sit behind a condition; without this line the test would pass even if no
    // step ever met one of them.
    EXPECT_TRUE(sawEdge && sawLiteral && sawMore && sawPosition) << WitnessPrinter::print(described);
}

TEST(WitnessTest, WorldsReachedManyWaysAreExplainedOnce) {
    // 14 layers of two worlds, each seeing both worlds of the next layer: 2^14 paths
    std::string answer = "s SATISFIABLE\nv 1 28\n";
    // Only the last layer, worlds 26 and 27, has p1 false; in the others p1 has no value. The
    // innermost diamond is therefore false, but the p1 beside it at each earlier layer turns the
    // result unknown up to the root.
    for (int world = 0; world < 28; ++world)
        answer += world >= 26 ? "v -1 0\n" : "v 0\n";
    // Worlds 2 * layer and 2 * layer + 1 form a layer. The 13 gaps between layers take four edges
    // each, 52 in all.
    for (int layer = 0; layer + 1 < 14; ++layer)
        for (int from = 0; from < 2; ++from)
            for (int to = 0; to < 2; ++to)
                answer += "v r w" + std::to_string(2 * layer + from) + " w" +
                          std::to_string(2 * layer + 2 + to) + "\n";
    std::string formula = "p1";
    // Each turn wraps the formula in one more diamond; 13 of them lead from w_0 exactly to the
    // last layer.
    for (int i = 0; i < 13; ++i)
        formula = "<r1> (" + formula + " | p1)";
    ParsedProblem problem(formula);
    ReadAnswer read(answer);
    Witness witness(read.model, Witness::Budget{200, 8});
    const std::vector<Witness::Step> steps = witness.explain(problem.root());
    EXPECT_EQ(witnesscheck::check(steps, read.model, problem.root(), CHECK_UNKNOWN), "");
    std::size_t nbShownAbove = 0;
    for (const Witness::Step& step : steps)
        nbShownAbove += step.kind == Witness::Kind::shownAbove;
    // Each world after the first layer is seen from two worlds, so the second visit with the same
    // formula should refer back to the first.
    EXPECT_GT(nbShownAbove, 0u);
    // The limit leaves 20 steps over the 200 of the budget, far below the 2^13 = 8192 paths that
    // lead from w_0 to the last layer.
    EXPECT_LE(steps.size(), 220u);
}

} // namespace
