// Random answers of every shape a prover prints, read by the solution reader from a file in
// blocks of many sizes (so that lines are split across every kind of buffer boundary) and
// through a pipe fed in random pieces, against the plain reading of the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Kripke.h"
#include "ReferenceSolution.h"
#include "Report.h"
#include "SolutionDescriptor.h"
#include "SolutionReader.h"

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
        const unsigned nbEdges = pick(40);
        for (unsigned edge = 0; edge < nbEdges; ++edge) {
            maybeOtherLine();
            line(edgeLine(nbWorlds));
        }
        if (statusPlace == 2)
            line("s SATISFIABLE");
        if (pick(3) == 0 && !text.empty())
            text.resize(text.size() - lineEnd.size()); // no line feed at the end
        return text;
    }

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

    std::string edgeLine(uint32_t nbWorlds) {
        auto world = [&] { return std::to_string(pick(nbWorlds + 2)); };
        switch (pick(8)) {
        case 0:
            return "v";
        case 1:
            return "v r w" + world();
        case 2:
            return "v q x" + world() + " y" + world() + " z";
        case 3:
            return "v r " + world() + " " + world(); // each end loses its first digit
        case 4:
            return "v r w-" + world() + " w" + world() + " ";
        default:
            return "v r w" + world() + " w" + world();
        }
    }
};

void expectSameModel(const Kripke& model, const ReferenceSolution& reference,
                     const std::string& how) {
    ASSERT_EQ(model.nbVariables, reference.nbVariables) << how;
    ASSERT_EQ(model.nbWorlds, reference.nbWorlds) << how;
    int nbWrong = 0;
    for (uint32_t world = 0; world <= model.nbWorlds + 1; ++world) {
        const Successors successors = model.successorsOf(world);
        const auto [first, last] = reference.successorsOf(world);
        std::vector<uint32_t> expected;
        for (const ReferenceSolution::Edge* edge = first; edge != last; ++edge)
            expected.push_back(edge->target);
        nbWrong += std::vector<uint32_t>(successors.begin(), successors.end()) != expected;
        nbWrong += model.isShared(world) != (reference.nbEdgesInto(world) >= 2);
        for (int32_t variable = 0; variable <= 3600; ++variable)
            nbWrong += model.valueOf(world, variable) != reference.valueOf(world, variable);
    }
    for (const ReferenceSolution::Value& value : reference.values)
        nbWrong += model.valueOf(value.world, int32_t(value.variable)) != value.sign;
    EXPECT_EQ(nbWrong, 0) << how;
}

// Feeds the text into a pipe in random pieces while the reader reads the other end.
bool readThroughPipe(Kripke& model, const std::string& text, uint32_t seed) {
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
    const bool accepted = !SolutionReader(model, 64).read(ends[0]).has_value();
    writer.join();
    close(ends[0]);
    return accepted;
}

TEST(ReaderDifferential, ReadsEveryShapeAsThePlainReadingFromFileAndPipe) {
    std::string messages, verdicts; // the outcome lines of rejected answers, kept off stdout
    Report::collect(&messages, &verdicts);
    AnswerWriter writer(2026);
    for (uint32_t round = 0; round < 150; ++round) {
        const std::string text = writer.answer();
        const ReferenceSolution reference(text);
        const std::string shown = "answer " + testing::PrintToString(text.substr(0, 300));
        for (std::size_t blockBytes : {1, 2, 3, 5, 8, 13, 64, 65, 127, 4096, 1 << 18}) {
            if (blockBytes < 8 && text.size() > 20000)
                continue; // one read a byte: long enough for a long answer
            Kripke model;
            const int fd = solution::descriptorOf(text);
            const bool accepted = !SolutionReader(model, blockBytes).read(fd).has_value();
            close(fd);
            ASSERT_EQ(accepted, reference.accepted) << shown;
            if (accepted)
                expectSameModel(model, reference,
                                "blocks of " + std::to_string(blockBytes) + ", " + shown);
        }
        Kripke model;
        ASSERT_EQ(readThroughPipe(model, text, round), reference.accepted) << shown;
        if (reference.accepted)
            expectSameModel(model, reference, "through a pipe, " + shown);
    }
    Report::collect(nullptr, nullptr);
}

} // namespace
