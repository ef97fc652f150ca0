// Random answers of every shape a prover prints, read by the solution reader from a file in
// blocks of many sizes (so that lines are split across every kind of buffer boundary) and
// through a pipe fed in random pieces, against the plain reading of the same bytes. The same
// answers read on several threads, from every place the threads may start and in blocks of
// every size, end exactly as one pass over them does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Kripke.h"
#include "ReferenceSolution.h"
#include "SolutionDescriptor.h"
#include "answer/SolutionReader.h"

namespace {

class AnswerWriter {
  public:
    explicit AnswerWriter(uint32_t seed) : random(seed) {}

    std::string answer() {
        text.clear();
        lineEnd = pick(4) == 0 ? "\r\n" : "\n";
        const uint32_t nbVariables = 1 + pick(60);
        const uint32_t nbWorlds = 1 + pick(30);
        const unsigned statusPlace = pick(5); // 0 first, 1 between, 2 last, 3 in a value line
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

    unsigned pick(unsigned count) { return unsigned(random() % count); }
    void line(const std::string& content) { text += content + lineEnd; }

    void maybeOtherLine() {
        const char* others[] = {
            "c a comment", "c s UNSATISFIABLE in a comment", "", "x 1 2", " v 1", "c"};
        if (pick(6) == 0)
            line(others[pick(6)]);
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
        for (uint32_t variable : variables) {
            line += literal(variable);
            if (pick(40) == 0)
                line += oddToken();
        }
        if (pick(4) != 0)
            line += " 0";
        return line;
    }

    std::string world(uint32_t nbWorlds) { return std::to_string(pick(nbWorlds + 2)); }

    // An edge line, sometimes followed by a few that keep one end or both from the one before.
    void edgeLines(uint32_t nbWorlds) {
        line(edgeLine(nbWorlds));
        if (pick(3) == 0)
            for (unsigned i = 1 + pick(3); i > 0; --i)
                line(lineKeepingEnds(nbWorlds));
    }

    std::string edgeLine(uint32_t nbWorlds) {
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
};

// What the plain reading gives for the worlds of the model and the two after them, laid out
// once so that the many readings of one answer are compared quickly.
struct ExpectedModel {
    static constexpr int32_t largestVariable = 3600;

    const ReferenceSolution& reference;
    std::vector<std::vector<uint32_t>> successors;
    std::vector<bool> shared;
    std::vector<int8_t> values; // by world, then variable from 0 to largestVariable

    explicit ExpectedModel(const ReferenceSolution& reference) : reference(reference) {
        for (uint32_t world = 0; world <= reference.nbWorlds + 1; ++world) {
            const auto [first, last] = reference.successorsOf(world);
            successors.emplace_back();
            for (const ReferenceSolution::Edge* edge = first; edge != last; ++edge)
                successors.back().push_back(edge->target);
            shared.push_back(reference.nbEdgesInto(world) >= 2);
            for (int32_t variable = 0; variable <= largestVariable; ++variable)
                values.push_back(int8_t(reference.valueOf(world, variable)));
        }
    }
};

void expectSameModel(const Kripke& model, const ExpectedModel& expected, const std::string& how) {
    const ReferenceSolution& reference = expected.reference;
    ASSERT_EQ(model.nbVariables, reference.nbVariables) << how;
    ASSERT_EQ(model.nbWorlds, reference.nbWorlds) << how;
    int nbWrong = 0;
    const int8_t* value = expected.values.data();
    for (uint32_t world = 0; world <= model.nbWorlds + 1; ++world) {
        const Successors successors = model.successorsOf(world);
        nbWrong += std::vector<uint32_t>(successors.begin(), successors.end()) !=
                   expected.successors[world];
        nbWrong += model.isShared(world) != expected.shared[world];
        for (int32_t variable = 0; variable <= ExpectedModel::largestVariable; ++variable)
            nbWrong += model.valueOf(world, variable) != *value++;
    }
    for (const ReferenceSolution::Value& value : reference.values)
        nbWrong += model.valueOf(value.world, int32_t(value.variable)) != value.sign;
    EXPECT_EQ(nbWrong, 0) << how;
}

// Feeds the text into a pipe in random pieces while the reader reads the other end.
std::optional<int> readThroughPipe(SolutionReader&& reader, const std::string& text,
                                   uint32_t seed) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    std::thread writer([&] {
        std::mt19937 random(seed);
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t piece = std::min<std::size_t>(1 + random() % 300, text.size() - at);
            EXPECT_EQ(write(ends[1], text.data() + at, piece), ssize_t(piece));
            at += piece;
        }
        close(ends[1]);
    });
    const std::optional<int> ending = reader.read(ends[0]);
    writer.join();
    close(ends[0]);
    return ending;
}

bool readThroughPipe(Kripke& model, const std::string& text, uint32_t seed) {
    return !readThroughPipe(SolutionReader(model, 64), text, seed).has_value();
}

std::optional<int> readFromFile(SolutionReader&& reader, const std::string& text) {
    const int fd = solution::descriptorOf(text);
    const std::optional<int> ending = reader.read(fd);
    close(fd);
    return ending;
}

TEST(ReaderDifferential, ReadsEveryShapeAsThePlainReadingFromFileAndPipe) {
    AnswerWriter writer(2026);
    for (uint32_t round = 0; round < 150; ++round) {
        const std::string text = writer.answer();
        const ReferenceSolution reference(text);
        const ExpectedModel expected(reference);
        const std::string shown = "answer " + testing::PrintToString(text.substr(0, 300));
        for (std::size_t blockBytes : {1, 2, 3, 5, 8, 13, 64, 65, 127, 4096, 1 << 18}) {
            if (blockBytes < 8 && text.size() > 20000)
                continue; // one read a byte: long enough for a long answer
            Kripke model;
            const bool accepted =
                !readFromFile(SolutionReader(model, blockBytes), text).has_value();
            ASSERT_EQ(accepted, reference.accepted) << shown;
            if (accepted)
                expectSameModel(model, expected,
                                "blocks of " + std::to_string(blockBytes) + ", " + shown);
        }
        Kripke model;
        ASSERT_EQ(readThroughPipe(model, text, round), reference.accepted) << shown;
        if (reference.accepted)
            expectSameModel(model, expected, "through a pipe, " + shown);
    }
}

// How a reading ended: what read() gave, the outcome noted in the model, and how many value
// lines it took as valuations and as edges.
std::string endingOf(const std::optional<int>& ending, const Kripke& model) {
    return "status " + (ending ? std::to_string(*ending) : std::string("none")) + ", outcome " +
           std::to_string(int(model.outcome)) + ", " + std::to_string(model.nbValuationLines) +
           " valuation lines, " + std::to_string(model.nbEdgeLines) + " edge lines";
}

struct ThreadedReading {
    std::size_t firstBlockBytes; // the reads of the pass before the threads start
    SolutionReader::Parallel parallel;
};

// Threads 1, 2 and 4; starting at once, after a byte or a few, at the header's end, at the
// first edge line and halfway through the edges; blocks of one line each and of many lines.
std::vector<ThreadedReading> threadedReadings(const AnswerWriter& writer, std::size_t nbBytes) {
    const uint64_t starts[] = {0,
                               1,
                               37,
                               300,
                               writer.valuationsFrom,
                               writer.edgesFrom,
                               writer.edgesFrom + (nbBytes - writer.edgesFrom) / 2};
    std::vector<ThreadedReading> readings;
    std::size_t index = 0;
    for (unsigned nbWorkers : {1u, 2u, 4u})
        for (uint64_t fromBytes : starts)
            for (std::size_t blockBytes : {1, 7, 64, 200, 4096}) {
                const std::size_t firstBlockBytes[] = {1, 64, 4096};
                readings.push_back(ThreadedReading{firstBlockBytes[index++ % 3],
                                                   {nbWorkers, fromBytes, blockBytes}});
            }
    return readings;
}

TEST(ReaderDifferential, ReadsOnSeveralThreadsAsInOnePassFromFileAndPipe) {
    AnswerWriter writer(1009);
    unsigned nbUnsatisfiable = 0, nbAccepted = 0;
    for (uint32_t round = 0; round < 100; ++round) {
        const std::string text = writer.answer();
        const ReferenceSolution reference(text);
        const ExpectedModel expectedModel(reference);
        const std::string shown = "answer " + testing::PrintToString(text.substr(0, 300));
        // Every other answer as for a caller that checks a claim of unsatisfiability itself.
        const bool reportsUnsatisfiable = round % 2 == 0;
        Kripke onePass;
        onePass.reportsUnsatisfiable = reportsUnsatisfiable;
        const std::optional<int> onePassEnding =
            readFromFile(SolutionReader(onePass, 64, SolutionReader::Parallel{}), text);
        const std::string expected = endingOf(onePassEnding, onePass);
        ASSERT_EQ(!onePassEnding.has_value(), reference.accepted) << shown;
        nbAccepted += reference.accepted;
        nbUnsatisfiable += onePass.outcome == Kripke::Outcome::unsatisfiable;
        const std::vector<ThreadedReading> readings = threadedReadings(writer, text.size());
        // Each answer takes an eighth of the table, a different one each round.
        for (std::size_t index = round % 8; index < readings.size(); index += 8) {
            const ThreadedReading& reading = readings[index];
            const bool throughPipe = index / 7 % 3 == 0;
            const std::string how =
                std::string(throughPipe ? "through a pipe" : "from a file") + ", reads of " +
                std::to_string(reading.firstBlockBytes) + ", " +
                std::to_string(reading.parallel.nbWorkers) + " threads from byte " +
                std::to_string(reading.parallel.fromBytes) + " in blocks of " +
                std::to_string(reading.parallel.blockBytes) + ", " + shown;
                Kripke model;
            model.reportsUnsatisfiable = reportsUnsatisfiable;
            SolutionReader reader(model, reading.firstBlockBytes, reading.parallel);
            const std::optional<int> ending = throughPipe
                                                  ? readThroughPipe(std::move(reader), text, round)
                                                  : readFromFile(std::move(reader), text);
            ASSERT_EQ(endingOf(ending, model), expected) << how;
            if (!ending)
                expectSameModel(model, expectedModel, how);
        }
    }
    // The answers hold each ending often enough to matter.
    EXPECT_GE(nbAccepted, 30u);
    EXPECT_GE(nbUnsatisfiable, 10u);
}

} // namespace
