/*
 * Feeds answers to the reader with a recording observer attached to the model, then compares what
 * the observer was shown with what the model took in. The recorder keeps a copy of each line and
 * can refuse one by its position. The first two tests expect acceptance with the lines unchanged,
 * under varied block sizes, kernels and thread counts; the last expects a refusal to stop the
 * reading.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Kripke.h"
#include "SolutionDescriptor.h"
#include "answer/SolutionLineObserver.h"
#include "answer/SolutionReader.h"

using solution::readFromFile;

namespace {

// Keeps the lines it sees; refuses the line numbered refuseAt (from 0), if any.
class Recorder : public SolutionLineObserver {
  public:
    std::vector<std::string> lines;
    bool endSeen = false;
    // The largest value of the type: no position in the recorded lines reaches it, so by default
    // nothing is refused.
    std::size_t refuseAt = std::size_t(-1);

    // The line is stored before the check, so a refused line is recorded too: with refuseAt 2, the
    // third line is kept and false returned, leaving three lines.
    bool acceptLine(const AnswerLine& line) override {
        lines.emplace_back(line.text);
        return lines.size() - 1 != refuseAt;
    }
    bool acceptEnd() override {
        endSeen = true;
        return true;
    }
};

// Every line as the input has it, whatever the blocks it was read in.
TEST(LineObserver, SeesEveryLineAsWritten) {
    // The carriage return, the empty line and the missing last line feed must all reach the
    // observer unchanged.
    const std::vector<std::string> lines = {"c comment\n", "s SATISFIABLE\r\n", "v 2 2\n",
                                            "v 1 -2 0\n",  "\n",                "v -1\n",
                                            "v r w0 w1\n", "v r w1 w0"};
    std::string text;
    for (const std::string& line : lines)
        text += line;
    for (std::size_t blockBytes : {1, 3, 64, 4096}) {
        for (ReaderKernel kernel : {ReaderKernel::plain, ReaderKernel::fast}) {
            Recorder recorder;
            Kripke model;
            model.lineObserver = &recorder;
            SolutionReader::Settings settings;
            settings.kernel = kernel;
            settings.blockBytes = blockBytes;
            EXPECT_EQ(readFromFile(*SolutionReader::make(model, settings), text),
                      Kripke::Outcome::accepted);
            EXPECT_EQ(recorder.lines, lines) << "blocks of " << blockBytes;
            EXPECT_TRUE(recorder.endSeen);
            // This edge comes from the last line, so the line without a line feed must also take
            // effect in the model.
            EXPECT_EQ(model.successorsOf(1).count, 1u);
        }
    }
}

// An observer that cannot watch blocks keeps the reading in one pass however early the
// threads could start.
TEST(LineObserver, SeesEveryLineOfAnAnswerThatCouldBeReadOnSeveralThreads) {
    std::vector<std::string> lines = {"s SATISFIABLE\n", "v 3 40\n"};
    for (int world = 0; world < 40; ++world)
        lines.push_back("v " + std::to_string(world % 3 + 1) + " -2 0\n");
    // Multiples of 5 name only a target, so their source is the target of the line before: "v r
    // w5" after "v r w0 w4" gives the edge from 4 to 5.
    for (int world = 1; world < 40; ++world)
        lines.push_back(world % 5 == 0 ? "v r w" + std::to_string(world) + "\n"
                                       : "v r w0 w" + std::to_string(world) + "\n");
    std::string text;
    for (const std::string& line : lines)
        text += line;
    for (unsigned nbWorkers : {1u, 4u}) {
        Recorder recorder;
        Kripke model;
        model.lineObserver = &recorder;
        SolutionReader::Settings settings;
        settings.blockBytes = 16;
        settings.parallel = SolutionReader::Parallel{nbWorkers, 0, 1};
        EXPECT_EQ(readFromFile(*SolutionReader::make(model, settings), text),
                  Kripke::Outcome::accepted);
        EXPECT_EQ(recorder.lines, lines) << nbWorkers << " threads";
        EXPECT_TRUE(recorder.endSeen);
        EXPECT_EQ(model.valueOf(39, 1), 1);
        // Of the 39 lines, the 7 for worlds 5 to 35 in steps of 5 start elsewhere, which leaves 32
        // edges from world 0.
        EXPECT_EQ(model.successorsOf(0).count, 32u);
        ASSERT_EQ(model.successorsOf(5).count, 1u);
        EXPECT_EQ(model.successorsOf(5).first[0], 4u); // the target kept from the line before
    }
}

// The refused line counts for nothing: the reading ends before what it says takes effect.
TEST(LineObserver, RefusedLineEndsTheReadingSilently) {
    for (ReaderKernel kernel : {ReaderKernel::plain, ReaderKernel::fast}) {
        Recorder recorder;
        // Position 2 is "v 1", the first valuation after the "v 1 1" header, hence no valuation
        // line counted below.
        recorder.refuseAt = 2;
        Kripke model;
        model.lineObserver = &recorder;
        model.readerKernel = kernel;
        const solution::Outcome outcome =
            solution::readCaught(model, "s SATISFIABLE\nv 1 1\nv 1\ns UNSATISFIABLE\n");
        EXPECT_EQ(outcome.status, std::optional<int>(0));
        EXPECT_EQ(model.outcome, Kripke::Outcome::refused);
        EXPECT_EQ(recorder.lines.size(), 3u);
        EXPECT_FALSE(recorder.endSeen);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(model.nbValuationLines, 0u);
    }
}

} // namespace
