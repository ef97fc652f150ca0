// A valuation line read in pieces on several threads stores what the one-thread reading of the
// same line stores: the same values, the last of a variable kept, in the same form.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "answer/LongValuationLine.h"
#include "answer/SolutionInput.h"
#include "answer/ValuationReader.h"
#include "model/Valuations.h"

namespace {

// Literals of every shape: in order, repeated with the other sign far along the line, far
// beyond the expected variables, written oddly, and zeros, apart by one space or more.
std::string randomLine(std::mt19937& random) {
    auto pick = [&](unsigned count) { return unsigned(random() % count); };
    const unsigned nbLiterals = 1 + pick(pick(4) == 0 ? 4000 : 60);
    const char* odd[] = {"+5", "\t3", "x", "--2", "99999999999", "-", "0", "12x", "-0", "\r"};
    std::string line = "v";
    for (unsigned at = 1; at <= nbLiterals; ++at) {
        line += std::string(pick(6) == 0 ? 1 + pick(3) : 1, ' ');
        const unsigned shape = pick(12);
        if (shape == 0)
            line += odd[pick(10)];
        else if (shape == 1)
            line += std::to_string(1 + pick(1000000)); // far beyond: kept sparse
        else if (shape <= 3)
            line += "-" + std::to_string(1 + pick(at)); // one listed before, or about to be
        else
            line += (pick(2) == 0 ? "-" : "") + std::to_string(at);
    }
    const char* ends[] = {" 0", "", " 0\r", " "};
    return line + ends[pick(4)];
}

// Variables in order with gaps, any sign, zeros between them, as a long line of a prover is:
// every piece names variables above those of the pieces before it.
std::string lineInOrder(std::mt19937& random) {
    auto pick = [&](unsigned count) { return unsigned(random() % count); };
    const unsigned nbLiterals = 1 + pick(3000);
    std::string line = "v";
    for (unsigned variable = 1, at = 0; at < nbLiterals; ++at, variable += 1 + pick(3)) {
        line += std::string(pick(5) == 0 ? 2 : 1, ' ');
        line += pick(20) == 0 ? "0" : (pick(2) == 0 ? "-" : "") + std::to_string(variable);
    }
    const char* ends[] = {" 0", "", " 0\r"};
    return line + ends[pick(3)];
}

// Reads the line ending at its last byte as the reader hands it over: its line feed, then
// readable bytes that would look like more literals, were they read.
// A reading in pieces tells whether the line may hold a status text.
// Literals, if given, are filled.
Valuations readLine(const std::string& line, uint32_t nbExpected, int nbThreads,
                    bool* mayHoldStatus = nullptr, AnswerLine::Literals* literals = nullptr) {
    std::string input = line + "\n" + std::string(SolutionInput::readableAfter, '7');
    const char* text = input.data() + 1;
    const char* end = input.data() + line.size();
    Valuations valuations;
    valuations.expectVariables(nbExpected);
    if (nbThreads < 0 && literals != nullptr) {
        ValuationReader().readLine<true>(text, end, valuations, literals);
    } else if (nbThreads < 0) {
        ValuationReader().readLine<false>(text, end, valuations);
    } else {
        const bool may =
            LongValuationLine::read(text, end, valuations, unsigned(nbThreads), literals);
        if (mayHoldStatus != nullptr)
            *mayHoldStatus = may;
    }
    return valuations;
}

// What the strict check takes from a valuation line: the same from a line read in pieces as
// from one read on one thread.
TEST(LongValuationLine, TellsTheLiteralsAsOneThreadDoes) {
    std::mt19937 random(47);
    int nbPlain = 0;
    for (int round = 0; round < 600; ++round) {
        std::string line = round % 3 == 0 ? lineInOrder(random) : randomLine(random);
        if (round % 5 == 0) { // distinct variables and a closing 0: what the check accepts
            line = "v";
            for (unsigned variable = 1, n = 1 + random() % 3000; variable <= n; ++variable)
                line += (random() % 2 == 0 ? " -" : " ") + std::to_string(variable);
            line += random() % 2 == 0 ? " 0" : " 0\r";
        }
        AnswerLine::Literals alone;
        readLine(line, 5000, -1, nullptr, &alone);
        nbPlain += alone.integers && alone.closed;
        for (int nbThreads : {0, 1, 3, 6}) {
            AnswerLine::Literals pieces;
            readLine(line, 5000, nbThreads, nullptr, &pieces);
            const std::string how = std::to_string(nbThreads) + " threads, line " +
                                    testing::PrintToString(line.substr(0, 200));
            EXPECT_EQ(pieces.integers, alone.integers) << how;
            EXPECT_EQ(pieces.closed, alone.closed) << how;
            EXPECT_EQ(pieces.largest, alone.largest) << how;
            EXPECT_EQ(pieces.nbLiterals, alone.nbLiterals) << how;
        }
    }
    EXPECT_GT(nbPlain, 100);
}

TEST(LongValuationLine, StoresWhatOneThreadStores) {
    std::mt19937 random(31);
    for (int round = 0; round < 600; ++round) {
        const std::string line = round % 3 == 0 ? lineInOrder(random) : randomLine(random);
        const uint32_t nbExpected = random() % 2 == 0 ? 100 : 5000;
        const Valuations alone = readLine(line, nbExpected, -1);
        // Only a line of numbers of the usual shape (a carriage return may end it) is known to
        // hold no status text.
        const std::size_t other = line.find_first_not_of(" -0123456789", 1);
        const bool plain = other == std::string::npos ||
                           (other + 1 == line.size() && line.back() == '\r' && line[other - 1] != ' ');
        for (int nbThreads : {0, 1, 3, 6}) {
            bool mayHoldStatus = false;
            const Valuations pieces = readLine(line, nbExpected, nbThreads, &mayHoldStatus);
            const std::string how = std::to_string(nbThreads) + " threads, line " +
                                    testing::PrintToString(line.substr(0, 200));
            if (!plain || round % 3 == 0) {
                EXPECT_EQ(mayHoldStatus, !plain) << how;
            }
            ASSERT_EQ(pieces.nbStoredWorlds(), 1u) << how;
            EXPECT_EQ(pieces.isDense(0), alone.isDense(0)) << how;
            EXPECT_EQ(pieces.nbArenaBytes(), alone.nbArenaBytes()) << how;
            int nbWrong = 0;
            for (int32_t variable = 1; variable <= 5000; ++variable)
                nbWrong += pieces.valueOf(0, variable) != alone.valueOf(0, variable);
            EXPECT_EQ(nbWrong, 0) << how;
        }
    }
}

// A variable given in the first piece and again, with the other sign, in the last one: the
// last value is kept, whichever thread read it.
TEST(LongValuationLine, TheLastValueOfAVariableIsKept) {
    std::string line = "v";
    for (int variable = 1; variable <= 3000; ++variable)
        line += " " + std::to_string(variable);
    line += " -1 -2999 2000000 -2000000 0";
    for (int nbThreads : {0, 2, 7}) {
        const Valuations valuations = readLine(line, 3000, nbThreads);
        EXPECT_EQ(valuations.valueOf(0, 1), -1) << nbThreads;
        EXPECT_EQ(valuations.valueOf(0, 2), 1) << nbThreads;
        EXPECT_EQ(valuations.valueOf(0, 2999), -1) << nbThreads;
        EXPECT_EQ(valuations.valueOf(0, 3000), 1) << nbThreads;
        EXPECT_EQ(valuations.valueOf(0, 2000000), -1) << nbThreads;
    }
}

} // namespace
