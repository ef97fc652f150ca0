#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Kripke.h"
#include "Report.h"
#include "SolutionDescriptor.h"
#include "SolutionLineObserver.h"
#include "SolutionReader.h"

namespace {

// Keeps the lines it sees; refuses the line numbered refuseAt (from 0), if any.
class Recorder : public SolutionLineObserver {
  public:
    std::vector<std::string> lines;
    bool endSeen = false;
    std::size_t refuseAt = std::size_t(-1);

    bool acceptLine(std::string_view line) override {
        lines.emplace_back(line);
        return lines.size() - 1 != refuseAt;
    }
    bool acceptEnd() override {
        endSeen = true;
        return true;
    }
};

// Every line as the input has it, whatever the blocks it was read in.
TEST(LineObserver, SeesEveryLineAsWritten) {
    const std::vector<std::string> lines = {"c comment\n", "s SATISFIABLE\r\n", "v 2 2\n",
                                            "v 1 -2 0\n",  "\n",                "v -1\n",
                                            "v r w0 w1\n", "v r w1 w0"};
    std::string text;
    for (const std::string& line : lines)
        text += line;
    for (std::size_t blockBytes : {1, 3, 64, 4096}) {
        Recorder recorder;
        Kripke model;
        model.lineObserver = &recorder;
        const int fd = solution::descriptorOf(text);
        EXPECT_FALSE(SolutionReader(model, blockBytes).read(fd).has_value());
        close(fd);
        EXPECT_EQ(recorder.lines, lines) << "blocks of " << blockBytes;
        EXPECT_TRUE(recorder.endSeen);
        EXPECT_EQ(model.successorsOf(1).count, 1u);
    }
}

TEST(LineObserver, RefusedLineEndsTheReadingSilently) {
    Recorder recorder;
    recorder.refuseAt = 2;
    Kripke model;
    model.lineObserver = &recorder;
    std::string messages, verdicts;
    Report::collect(&messages, &verdicts);
    const int fd = solution::descriptorOf("s SATISFIABLE\nv 1 1\nv 1\ns UNSATISFIABLE\n");
    EXPECT_EQ(SolutionReader(model, 64).read(fd), std::optional<int>(0));
    close(fd);
    Report::collect(nullptr, nullptr);
    EXPECT_EQ(model.outcome, Kripke::Outcome::refused);
    EXPECT_EQ(recorder.lines.size(), 3u);
    EXPECT_FALSE(recorder.endSeen);
    EXPECT_EQ(verdicts, "");
    EXPECT_EQ(model.valueOf(0, 1), 0); // the refused line was not read
}

} // namespace
