// The two kernels of the reader held together: random answers of every shape a prover prints,
// and well formed ones with a defect here and there, read by the plain kernel in one pass and
// by the fast one from a file in blocks of many sizes (so that lines are split across every
// kind of buffer boundary), through a pipe fed in random pieces, and on several threads from
// every place the threads may start and in blocks of every size. Every reading must end as the
// plain one does, with the same model, and show the strict check and the record of answer
// lines the same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Kripke.h"
#include "SolutionDescriptor.h"
#include "answer/AnswerLines.h"
#include "answer/SolutionObserverPair.h"
#include "answer/SolutionReader.h"
#include "answer/StrictSolutionCheck.h"

namespace {

class AnswerWriter {
  public:
    explicit AnswerWriter(uint32_t seed) : random(seed) {}

    // Any answer; a well formed one has each line as the strict format wants it, but perhaps
    // one line damaged.
    std::string answer(bool wellFormed = false) {
        text.clear();
        strict = wellFormed;
        lineEnd = pick(4) == 0 ? "\r\n" : "\n";
        const uint32_t nbVariables = 1 + pick(60);
        const uint32_t nbWorlds = 1 + pick(30);
        const unsigned statusPlace = pick(strict ? 3 : 5); // first, between, last, in a line
        maybeOtherLine();
        if (statusPlace == 0)
            line("s SATISFIABLE");
        line("v " + std::to_string(nbVariables) + " " + std::to_string(nbWorlds));
        valuationsFrom = text.size();
        const uint32_t nbLines = pick(8) == 0 ? pick(nbWorlds + 1) : nbWorlds;
        for (uint32_t world = 0; world < nbLines; ++world) {
            maybeOtherLine();
            std::string valuation = valuationLine(nbVariables);
            if (statusPlace == 3 && world == nbLines / 2)
                valuation += " s SATISFIABLE 7";
            line(valuation);
        }
        if (statusPlace == 1)
            line("s SATISFIABLE");
        edgesFrom = text.size();
        const unsigned nbEdges = pick(60);
        // Now and then one of the last lines says the formula is unsatisfiable: read on several
        // threads, it falls in a block that the join must stop at.
        const unsigned unsatisfiableAt =
            pick(5) == 0 ? nbEdges - pick(std::min(nbEdges, 3u) + 1) : nbEdges + 1;
        for (unsigned edge = 0; edge < nbEdges; ++edge) {
            maybeOtherLine();
            if (edge == unsatisfiableAt)
                unsatisfiableLine();
            edgeLines(nbWorlds);
        }
        if (unsatisfiableAt == nbEdges)
            unsatisfiableLine();
        if (statusPlace == 2)
            line("s SATISFIABLE");
        if (strict && pick(2) == 0)
            damageALine();
        if (pick(3) == 0 && !text.empty())
            text.resize(text.size() - lineEnd.size()); // no line feed at the end
        return text;
    }

    // Where the last answer's lines after its header, and after its valuation lines, begin.
    std::size_t valuationsFrom = 0;
    std::size_t edgesFrom = 0;

  private:
    std::mt19937 random;
    std::string text;
    std::string lineEnd;
    bool strict = false;

    unsigned pick(unsigned count) { return unsigned(random() % count); }
    void line(const std::string& content) {
        text += content + (strict && pick(6) == 0 ? "  " : "") + lineEnd;
    }

    void maybeOtherLine() {
        const char* others[] = {
            "c a comment", "c s UNSATISFIABLE in a comment", "", "x 1 2", " v 1", "c"};
        if (pick(6) == 0)
            line(others[pick(strict ? 2 : 6)]);
    }

    std::string literal(uint32_t variable) {
        return (pick(2) == 0 ? " -" : " ") + std::to_string(variable);
    }

    std::string oddToken() {
        const char* odd[] = {" +5", " \t3", " x",    " --2", " 99999999999", " -",
                             " 0",  " 12x", " 3\t4", "  7",  " -0"};
        return odd[pick(11)];
    }

    std::string valuationLine(uint32_t nbVariables) {
        std::string line = "v";
        std::vector<uint32_t> variables;
        switch (pick(7)) {
        case 0: // in order, all of them
        case 1:
            for (uint32_t v = 1; v <= nbVariables; ++v)
                variables.push_back(v);
            break;
        case 2: // in order with gaps
            for (uint32_t v = 1; v <= nbVariables; ++v)
                if (pick(3) != 0)
                    variables.push_back(v);
            break;
        case 3: // in any order, some repeated
            for (uint32_t i = 0; i < nbVariables; ++i)
                variables.push_back(1 + pick(nbVariables));
            break;
        case 4: // sparse, far beyond the header's count
            for (unsigned i = pick(6); i > 0; --i)
                variables.push_back(1 + pick(pick(2) == 0 ? 100000 : 3000000));
            break;
        case 5: // long, in order
            for (uint32_t v = 1, n = 500 + pick(3000); v <= n; ++v)
                variables.push_back(v);
            break;
        default: // empty
            break;
        }
        if (strict) { // distinct and declared, in any order
            for (uint32_t& variable : variables)
                variable = 1 + (variable - 1) % nbVariables;
            std::sort(variables.begin(), variables.end());
            variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
            if (pick(2) == 0)
                std::shuffle(variables.begin(), variables.end(), random);
        }
        for (uint32_t variable : variables) {
            line += literal(variable);
            if (!strict && pick(40) == 0)
                line += oddToken();
        }
        if (strict || pick(4) != 0)
            line += " 0";
        return line;
    }

    std::string world(uint32_t nbWorlds) { return std::to_string(pick(nbWorlds + (strict ? 0 : 2))); }

    // An edge line, sometimes followed by a few that keep one end or both from the one before.
    void edgeLines(uint32_t nbWorlds) {
        line(edgeLine(nbWorlds));
        if (!strict && pick(3) == 0)
            for (unsigned i = 1 + pick(3); i > 0; --i)
                line(lineKeepingEnds(nbWorlds));
    }

    std::string edgeLine(uint32_t nbWorlds) {
        if (strict)
            return "v r w" + world(nbWorlds) + (pick(5) == 0 ? "  w" : " w") + world(nbWorlds);
        switch (pick(9)) {
        case 0:
        case 1:
            return lineKeepingEnds(nbWorlds);
        case 2:
            return "v q x" + world(nbWorlds) + " y" + world(nbWorlds) + " z";
        case 3: // each end loses its first digit
            return "v r " + world(nbWorlds) + " " + world(nbWorlds);
        case 4:
            return "v r w-" + world(nbWorlds) + " w" + world(nbWorlds) + " ";
        case 5: { // longer than most blocks, with tokens after the target
            std::string line = "v r w" + world(nbWorlds) + " w" + world(nbWorlds);
            for (unsigned i = 100 + pick(3000); i > 0; --i)
                line += " i";
            return line;
        }
        default:
            return "v r w" + world(nbWorlds) + " w" + world(nbWorlds);
        }
    }

    // An edge line without a target, or without either end.
    std::string lineKeepingEnds(uint32_t nbWorlds) {
        const char* bare[] = {"v", "v r", "v  r ", "v\t"};
        switch (pick(3)) {
        case 0:
            return bare[pick(4)];
        case 1:
            return "v r w" + world(nbWorlds);
        default:
            return "v q x" + world(nbWorlds);
        }
    }

    // A line that says the formula is unsatisfiable, alone or in a value line.
    void unsatisfiableLine() {
        const char* lines[] = {"s UNSATISFIABLE", "v r w1 w0 s UNSATISFIABLE",
                               "v 3 -1 s UNSATISFIABLE 0", "x s UNSATISFIABLE"};
        line(lines[pick(4)]);
    }

    // One byte of a line after the header changed, a token repeated or a line repeated.
    void damageALine() {
        if (text.size() <= valuationsFrom)
            return;
        const std::size_t at = valuationsFrom + pick(unsigned(text.size() - valuationsFrom));
        switch (pick(4)) {
        case 0: {
            const char bytes[] = {'x', '-', '0', ' ', '9', '\t'};
            if (text[at] != '\n' && text[at] != '\r')
                text[at] = bytes[pick(6)];
            break;
        }
        case 1: { // a literal written twice
            const std::size_t space = text.find(' ', at);
            const std::size_t next = space == text.npos ? text.npos : text.find_first_of(" \r\n", space + 1);
            if (next != text.npos)
                text.insert(next, text.substr(space, next - space));
            break;
        }
        case 2: { // a line again
            const std::size_t begin = text.rfind('\n', at) + 1;
            const std::size_t end = text.find('\n', at);
            if (end != text.npos)
                text.insert(end + 1, text.substr(begin, end + 1 - begin));
            break;
        }
        default:
            text.insert(at, "s SATISFIABLE" + lineEnd);
            break;
        }
    }
};

// What a reading ended with and what it holds: its counts, and for the worlds of the model and
// the two after them, the values of the variables up to largestVariable, the successors and
// whether each world is shared.
struct ReadModel {
    static constexpr int32_t largestVariable = 3600;

    Kripke::Outcome outcome;
    uint32_t nbVariables, nbWorlds;
    uint64_t nbValuationLines, nbEdgeLines;
    std::vector<std::vector<uint32_t>> successors;
    std::vector<bool> shared;
    std::vector<int8_t> values; // by world, then variable from 0 to largestVariable

    ReadModel(Kripke::Outcome outcome, const Kripke& model)
        : outcome(outcome), nbVariables(model.nbVariables), nbWorlds(model.nbWorlds),
          nbValuationLines(model.nbValuationLines), nbEdgeLines(model.nbEdgeLines) {
        if (outcome != Kripke::Outcome::accepted)
            return; // what a rejected answer leaves in the model is not looked at
        for (uint32_t world = 0; world <= model.nbWorlds + 1; ++world) {
            const Successors list = model.successorsOf(world);
            successors.emplace_back(list.begin(), list.end());
            shared.push_back(model.isShared(world));
            for (int32_t variable = 0; variable <= largestVariable; ++variable)
                values.push_back(int8_t(model.valueOf(world, variable)));
        }
    }
    bool operator==(const ReadModel& other) const {
        return outcome == other.outcome && nbVariables == other.nbVariables &&
               nbWorlds == other.nbWorlds && nbValuationLines == other.nbValuationLines &&
               nbEdgeLines == other.nbEdgeLines && successors == other.successors &&
               shared == other.shared && values == other.values;
    }
};

// What the strict check and the record of answer lines made of a reading.
struct Observed {
    std::string strictVerdict;
    std::vector<uint64_t> lines; // the header's, each world's valuation line, each edge's

    Observed(const StrictSolutionCheck& check, const AnswerLines& answerLines, const Kripke& model)
        : strictVerdict(check.verdictLine()) {
        lines.push_back(answerLines.headerLine());
        lines.push_back(answerLines.nbDeclaredVariables());
        for (uint32_t world = 0; world <= model.nbWorlds + 1; ++world) {
            lines.push_back(answerLines.valuationLine(world));
            for (uint32_t index = 0; index <= model.successorsOf(world).count; ++index)
                lines.push_back(answerLines.edgeLine(world, index));
        }
    }
};

// How one reading is made: the kernel, the first reads and the threads, from a file or a pipe.
struct Reading {
    ReaderKernel kernel;
    std::size_t blockBytes;
    SolutionReader::Parallel parallel;
    bool throughPipe;

    std::string name() const {
        return std::string(kernel == ReaderKernel::plain ? "plain" : "fast") +
               (throughPipe ? " through a pipe" : " from a file") + ", reads of " +
               std::to_string(blockBytes) + ", " + std::to_string(parallel.nbWorkers) +
               " threads from byte " + std::to_string(parallel.fromBytes) + " in blocks of " +
               std::to_string(parallel.blockBytes);
    }
    Kripke::Outcome read(Kripke& model, const std::string& text, uint32_t seed) const {
        SolutionReader::Settings settings;
        settings.kernel = kernel;
        settings.blockBytes = blockBytes;
        settings.parallel = parallel;
        std::unique_ptr<SolutionReader> reader = SolutionReader::make(model, settings);
        return throughPipe ? solution::readThroughPipe(*reader, text, seed)
                           : solution::readFromFile(*reader, text);
    }
    ReadModel model(const std::string& text, uint32_t seed) const {
        Kripke model;
        const Kripke::Outcome outcome = read(model, text, seed);
        return ReadModel(outcome, model);
    }
    // The reading watched by both observers, and what they made of it.
    std::pair<ReadModel, Observed> observed(const std::string& text, uint32_t seed) const {
        StrictSolutionCheck check;
        AnswerLines answerLines;
        SolutionObserverPair pair(&check, &answerLines);
        Kripke model;
        model.lineObserver = &pair;
        const Kripke::Outcome outcome = read(model, text, seed);
        return {ReadModel(outcome, model), Observed(check, answerLines, model)};
    }
};

const Reading plainReading{ReaderKernel::plain, 64, SolutionReader::Parallel{}, false};

// Each of the answers of the writer, against the plain reading of it, by every reading the
// table gives for its text; every one of them an answer in readingsEach.
template <typename Readings>
void expectEveryReadingAsThePlainOne(uint32_t seed, unsigned nbAnswers, unsigned readingsEach,
                                     Readings readingsOf) {
    AnswerWriter writer(seed);
    unsigned nbAccepted = 0, nbUnsatisfiable = 0, nbRefused = 0, nbStrictlyAccepted = 0;
    for (uint32_t round = 0; round < nbAnswers; ++round) {
        const std::string text = writer.answer(round % 2 == 1);
        const std::string shown = "answer " + testing::PrintToString(text.substr(0, 300));
        const ReadModel expected = plainReading.model(text, round);
        const auto [expectedObservedModel, expectedObserved] = plainReading.observed(text, round);
        nbAccepted += expected.outcome == Kripke::Outcome::accepted;
        nbUnsatisfiable += expected.outcome == Kripke::Outcome::unsatisfiable;
        nbRefused += expectedObservedModel.outcome == Kripke::Outcome::refused;
        nbStrictlyAccepted += expectedObserved.strictVerdict.empty();
        const std::vector<Reading> readings = readingsOf(writer, text);
        for (std::size_t index = round % readingsEach; index < readings.size();
             index += readingsEach) {
            const Reading& reading = readings[index];
            ASSERT_TRUE(reading.model(text, round) == expected) << reading.name() << ", " << shown;
            const auto [model, observed] = reading.observed(text, round);
            ASSERT_TRUE(model == expectedObservedModel) << reading.name() << ", " << shown;
            ASSERT_EQ(observed.strictVerdict, expectedObserved.strictVerdict)
                << reading.name() << ", " << shown;
            ASSERT_EQ(observed.lines, expectedObserved.lines) << reading.name() << ", " << shown;
        }
    }
    // The answers hold each ending often enough to matter.
    EXPECT_GE(nbAccepted, nbAnswers / 5);
    EXPECT_GE(nbUnsatisfiable, nbAnswers / 20);
    EXPECT_GE(nbRefused, nbAnswers / 5);
    EXPECT_GE(nbStrictlyAccepted, nbAnswers / 10);
}

TEST(ReaderDifferential, TheFastKernelReadsEveryShapeAsThePlainOneFromFileAndPipe) {
    expectEveryReadingAsThePlainOne(2026, 200, 1, [](const AnswerWriter&, const std::string& text) {
        std::vector<Reading> readings;
        for (std::size_t blockBytes : {1, 2, 3, 5, 8, 13, 64, 65, 127, 4096, 1 << 18}) {
            if (blockBytes < 8 && text.size() > 20000)
                continue; // one read a byte: long enough for a long answer
            readings.push_back(Reading{ReaderKernel::fast, blockBytes, {}, false});
            readings.push_back(Reading{ReaderKernel::plain, blockBytes, {}, false});
        }
        readings.push_back(Reading{ReaderKernel::fast, 64, {}, true});
        readings.push_back(Reading{ReaderKernel::plain, 64, {}, true});
        return readings;
    });
}

// Threads 1, 2 and 4; starting at once, after a byte or a few, at the header's end, at the
// first edge line and halfway through the edges; blocks of one line each and of many lines.
TEST(ReaderDifferential, TheFastKernelOnSeveralThreadsReadsAsThePlainOne) {
    expectEveryReadingAsThePlainOne(1009, 160, 8, [](const AnswerWriter& writer,
                                                     const std::string& text) {
        const uint64_t starts[] = {0,
                                   1,
                                   37,
                                   300,
                                   writer.valuationsFrom,
                                   writer.edgesFrom,
                                   writer.edgesFrom + (text.size() - writer.edgesFrom) / 2};
        std::vector<Reading> readings;
        std::size_t index = 0;
        for (unsigned nbWorkers : {1u, 2u, 4u})
            for (uint64_t fromBytes : starts)
                for (std::size_t blockBytes : {1, 7, 64, 200, 4096}) {
                    const std::size_t firstBlockBytes[] = {1, 64, 4096};
                    readings.push_back(Reading{ReaderKernel::fast, firstBlockBytes[index % 3],
                                               {nbWorkers, fromBytes, blockBytes},
                                               index / 7 % 3 == 0});
                    ++index;
                }
        return readings;
    });
}

} // namespace
