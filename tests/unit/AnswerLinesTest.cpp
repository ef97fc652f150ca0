// The answer lines of valuations and edges, told apart by the reader's positional rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "answer/AnswerLines.h"
#include "Kripke.h"
#include "answer/SolutionObserverPair.h"
#include "SolutionDescriptor.h"
#include "answer/SolutionReader.h"

namespace {

// Refuses the line that holds `word`.
class Refusing : public SolutionLineObserver {
  public:
    explicit Refusing(std::string word) : word(std::move(word)) {}
    bool acceptLine(const AnswerLine& line) override {
        ++nbSeen;
        return line.text.find(word) == std::string_view::npos;
    }
    bool acceptEnd() override { return true; }
    int nbSeen = 0;

  private:
    std::string word;
};

TEST(AnswerLinesTest, ValuationsAndEdgesByTheirPlace) {
    const std::string answer = "c comment\n"           // 1
                               "s SATISFIABLE\n"       // 2
                               "v 2 3\n"               // 3 header
                               "v 1 0\n"               // 4 w_0
                               "c between\n"           // 5
                               "v r w0 w1\n"           // 6 w_1: a valuation, by its place
                               "v 0\n"                 // 7 w_2
                               "v r w0 w2\n"           // 8 edge w_0 -> w_2
                               "v r w7 w1\n"           // 9 from outside the model: not an edge
                               "v r w1 w2\n"           // 10 edge w_1 -> w_2
                               "v r\n"                 // 11 the last source again: w_1 -> w_2
                               "v r w0 w0\n";          // 12 edge w_0 -> w_0
    Kripke model;
    AnswerLines lines;
    model.lineObserver = &lines;
    EXPECT_FALSE(solution::readCaught(model, answer).status.has_value());
    EXPECT_EQ(lines.headerLine(), 3u);
    EXPECT_EQ(lines.nbDeclaredVariables(), 2u);
    EXPECT_EQ(lines.valuationLine(0), 4u);
    EXPECT_EQ(lines.valuationLine(1), 6u);
    EXPECT_EQ(lines.valuationLine(2), 7u);
    EXPECT_EQ(lines.valuationLine(3), 0u);
    // the successor lists of the reader, and the lines they came from
    ASSERT_EQ(model.successorsOf(0).count, 2u);
    EXPECT_EQ(lines.edgeLine(0, 0), 8u);
    EXPECT_EQ(lines.edgeLine(0, 1), 12u);
    EXPECT_EQ(lines.edgeLine(0, 2), 0u);
    ASSERT_EQ(model.successorsOf(1).count, 2u);
    EXPECT_EQ(lines.edgeLine(1, 0), 10u);
    EXPECT_EQ(lines.edgeLine(1, 1), 11u);
    EXPECT_EQ(lines.edgeLine(2, 0), 0u);
    EXPECT_EQ(lines.edgeLine(7, 0), 0u);
}

// Far more worlds than edges: the edges are found by their sources all the same.
TEST(AnswerLinesTest, EdgesOfAModelOfManyWorlds) {
    std::string answer = "s SATISFIABLE\nv 1 5000\n"; // lines 1 and 2
    for (int world = 0; world < 5000; ++world)
        answer += "v 0\n"; // lines 3 to 5002
    answer += "v r w4999 w0\nv r w7 w1\nv r w4999 w7\n"; // lines 5003 to 5005
    for (ReaderKernel kernel : {ReaderKernel::plain, ReaderKernel::fast}) {
        Kripke model;
        AnswerLines lines;
        model.lineObserver = &lines;
        model.readerKernel = kernel;
        EXPECT_FALSE(solution::readCaught(model, answer).status.has_value());
        EXPECT_EQ(lines.valuationLine(4999), 5002u);
        EXPECT_EQ(lines.edgeLine(4999, 0), 5003u);
        EXPECT_EQ(lines.edgeLine(4999, 1), 5005u);
        EXPECT_EQ(lines.edgeLine(4999, 2), 0u);
        EXPECT_EQ(lines.edgeLine(7, 0), 5004u);
        EXPECT_EQ(lines.edgeLine(0, 0), 0u);
    }
}

// Edges given source by source, as a tree is listed, or in any order, with comments and edges
// from outside the model between them, read in one pass and on threads: each world's edges
// are found on the lines that gave them.
TEST(AnswerLinesTest, EdgesInOrderOrNotAreFoundOnTheirLines) {
    std::mt19937 random(61);
    for (int round = 0; round < 40; ++round) {
        const uint32_t nbWorlds = 1 + uint32_t(random() % 50);
        std::string text = "s SATISFIABLE\nv 1 " + std::to_string(nbWorlds) + "\n";
        uint64_t line = 2;
        for (uint32_t world = 0; world < nbWorlds; ++world, ++line)
            text += "v 0\n";
        std::vector<uint32_t> sources;
        for (unsigned edge = unsigned(random() % 400); edge > 0; --edge)
            sources.push_back(uint32_t(random() % (nbWorlds + 2)));
        if (round % 2 == 0)
            std::sort(sources.begin(), sources.end());
        std::vector<std::vector<uint64_t>> expected(nbWorlds);
        for (uint32_t source : sources) {
            if (random() % 10 == 0) {
                text += "c between\n";
                ++line;
            }
            text += "v r w" + std::to_string(source) + " w0\n";
            ++line;
            if (source < nbWorlds)
                expected[source].push_back(line);
        }
        for (unsigned nbWorkers : {0u, 2u}) {
            Kripke model;
            AnswerLines lines;
            model.lineObserver = &lines;
            SolutionReader::Settings settings;
            settings.blockBytes = 64;
            settings.parallel = SolutionReader::Parallel{nbWorkers, 0, 100};
            ASSERT_EQ(solution::readFromFile(*SolutionReader::make(model, settings), text),
                      Kripke::Outcome::accepted);
            for (uint32_t world = 0; world < nbWorlds; ++world)
                for (uint32_t index = 0; index <= expected[world].size(); ++index)
                    ASSERT_EQ(lines.edgeLine(world, index),
                              index < expected[world].size() ? expected[world][index] : 0)
                        << "round " << round << ", world " << world << ", edge " << index;
        }
    }
}

TEST(AnswerLinesTest, APairShowsEveryLineToBothAndEitherMayRefuse) {
    const std::string answer = "s SATISFIABLE\nv 1 1\nv 1 0\nv r w0 w0\n";
    Kripke model;
    AnswerLines lines;
    Refusing refusing("w0");
    SolutionObserverPair pair(&lines, &refusing);
    model.lineObserver = &pair;
    solution::readCaught(model, answer);
    EXPECT_EQ(model.outcome, Kripke::Outcome::refused);
    EXPECT_EQ(refusing.nbSeen, 4);
    EXPECT_EQ(lines.valuationLine(0), 3u);

    Kripke accepted;
    SolutionObserverPair alone(nullptr, &lines);
    accepted.lineObserver = &alone;
    EXPECT_FALSE(solution::readCaught(accepted, answer).status.has_value());
}

} // namespace
