/*
 * Turns texts into the parsed trees, models and line records that witness tests compare.
 * ParsedProblem works through state shared by the whole process (Formula::instance, NodeArena,
 * yyin and the current ProblemReading), so two must not be alive at once: the second would drop
 * the first one's root. ReadAnswer holds its own model and lines. The random generators write text
 * for these two to read, and RandomAnswer counts lines as it writes, so the recorded numbers can
 * be checked against it.
 */
#ifndef MODALCHECK_TESTS_WITNESSINPUTS_H
#define MODALCHECK_TESTS_WITNESSINPUTS_H

// What the tests of the witness run on: problem files parsed as a run with --explain parses
// them, answers read through the line observer, and random formulas and answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "answer/AnswerLines.h"
#include "DeterministicRandom.h"
#include "Formula.h"
#include "Kripke.h"
#include "formula/NodeArena.h"
#include "formula/ProblemReading.h"
#include "SolutionDescriptor.h"
#include "formula/SourceSpans.h"
#include "Term.h"
#include "modal.h"
#include "modal.tab.h"

namespace witnessinputs {

// A problem file parsed, settled and normalised as a run does it, with source spans.
class ParsedProblem {
  public:
    explicit ParsedProblem(const std::string& text) {
        // mkstemp writes the real name over the X's, so this must be a writable array, copied to
        // path afterwards.
        char name[] = "/tmp/modalcheck-witness-XXXXXX";
        const int fd = mkstemp(name);
        path = name;
        EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
        close(fd);
        Formula::instance->forgetRoot();
        NodeArena::reset();
        sourceSpans.emplace(path);
        reading.spans = &*sourceSpans;
        ProblemReading::use(&reading);
        yyrestart();
        yyin = std::fopen(path.c_str(), "r");
        testing::internal::CaptureStdout();
        parsed = yyparse();
        messages = testing::internal::GetCapturedStdout();
        std::fclose(yyin);
        yyin = nullptr;
        ProblemReading::use(nullptr);
        // The spans are settled on the tree as parsed, before simplify can change it.
        sourceSpans->settle(Formula::instance->root);
        Formula::instance->simplify();
        unsigned counter = 0;
        if (Formula::instance->root != nullptr)
            Formula::instance->root->propagateInfoAboutModalChains(counter);
    }
    ~ParsedProblem() {
        Formula::instance->forgetRoot();
        NodeArena::reset();
        unlink(path.c_str());
    }
    // Points into the shared tree, so it must not be used once this object is gone.
    const Term* root() const { return Formula::instance->root; }
    const SourceSpans* spans() const { return &*sourceSpans; }

    // What yyparse returned: 0 on success, anything else on failure.
    int parsed = 0;
    std::string messages;

  private:
    std::string path;
    std::optional<SourceSpans> sourceSpans;
    ProblemReading reading;
};

// An answer read through the line observer, as a run with --explain reads it.
struct ReadAnswer {
    Kripke model;
    AnswerLines lines;
    explicit ReadAnswer(const std::string& text) {
        // Set before reading so that no line is missed. The model goes on pointing at this
        // object's own lines.
        model.lineObserver = &lines;
        const solution::Outcome outcome = solution::readCaught(model, text);
        EXPECT_FALSE(outcome.status.has_value()) << text;
    }
};

inline std::string randomFormula(DeterministicRandom& random, unsigned depth) {
    if (depth == 0 || random.below(6) == 0) {
        // Of 14 draws one gives a constant, one p0 and twelve a variable from p1 to p5.
        const uint32_t leaf = random.below(14);
        if (leaf == 0)
            return random.below(2) == 0 ? "true" : "false";
        return "p" + std::to_string(leaf == 1 ? 0 : 1 + random.below(5)); // p5 beyond the header
    }
    switch (random.below(9)) {
    case 0:
        return "~" + randomFormula(random, depth - 1);
    case 1:
    case 2:
        return "[r1] " + randomFormula(random, depth - 1);
    case 3:
    case 4:
        return "<r1> " + randomFormula(random, depth - 1);
    case 5:
        return "(p" + std::to_string(1 + random.below(3)) + " <-> p" +
               std::to_string(1 + random.below(3)) + ")";
    default: {
        static const char* const operators[] = {" & ", " | ", " -> "};
        std::string text = "(" + randomFormula(random, depth - 1);
        // One to three more operands follow with mixed operators and no inner brackets, so the
        // parser's precedence decides the grouping.
        for (uint32_t more = 1 + random.below(3); more > 0; --more)
            text += operators[random.below(3)] + randomFormula(random, depth - 1);
        return text + ")";
    }
    }
}

// An answer with comments here and there; the line numbers of what it holds are kept.
struct RandomAnswer {
    std::string text;
    std::vector<uint64_t> valuationLines;
    std::vector<std::vector<uint64_t>> edgeLines; // per source, in order
    uint64_t nbLines = 0;

    void add(const std::string& line, DeterministicRandom& random) {
        if (random.below(4) == 0)
            add("c a comment\n");
        // A comment drawn above is counted as well, so later line numbers stay right.
        add(line);
    }
    void add(const std::string& line) {
        text += line;
        ++nbLines;
    }

    explicit RandomAnswer(DeterministicRandom& random) {
        const uint32_t nbWorlds = 1 + random.below(6);
        add("s SATISFIABLE\n", random);
        add("v 4 " + std::to_string(nbWorlds) + "\n", random);
        // One answer in eight lacks the last world's valuation line; it then gets no edges either.
        const uint32_t nbValued = random.below(8) == 0 ? nbWorlds - 1 : nbWorlds;
        for (uint32_t world = 0; world < nbValued; ++world) {
            std::string line = "v";
            for (int variable = 1; variable <= 4; ++variable)
                if (const uint32_t value = random.below(3))
                    line += (value == 1 ? " " : " -") + std::to_string(variable);
            add(line + " 0\n", random);
            valuationLines.push_back(nbLines);
        }
        edgeLines.resize(nbWorlds);
        if (nbValued == nbWorlds)
            for (uint32_t nbEdges = random.below(3 * nbWorlds + 1); nbEdges > 0; --nbEdges) {
                const uint32_t from = random.below(nbWorlds);
                // One target in twelve is nbWorlds, one past the last world; sources stay in
                // range, as they index edgeLines.
                const uint32_t to = random.below(12) == 0 ? nbWorlds : random.below(nbWorlds);
                add("v r w" + std::to_string(from) + " w" + std::to_string(to) + "\n", random);
                edgeLines[from].push_back(nbLines);
            }
    }
};

} // namespace witnessinputs

#endif
