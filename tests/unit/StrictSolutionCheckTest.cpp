// The strict check against random well-formed answers, and the observer pair that lets it
// share a reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <string>
#include <vector>

#include "DeterministicRandom.h"
#include "Kripke.h"
#include "ModelText.h"
#include "answer/SolutionObserverPair.h"
#include "answer/StrictSolutionCheck.h"

namespace {

// What a random answer declares, to compare the reading against.
struct Written {
    uint32_t nbVariables = 0;
    uint32_t nbWorlds = 0;
    std::vector<std::vector<int>> values; // values[world][variable - 1]: +1, -1 or 0
    std::vector<std::vector<uint32_t>> successors;
};

std::string spaces(DeterministicRandom& random) {
    // At least one space, so that the tokens on both sides stay apart.
    return std::string(1 + random.below(3), ' ');
}

// A well-formed satisfiable answer written in one of the many ways the format allows: one or
// more spaces between tokens, spaces at line ends, CR LF, comments anywhere, the status line
// anywhere, and perhaps no line end after the last line.
std::string wellFormedAnswer(DeterministicRandom& random, Written& written) {
    // No variables is a possible draw, which the reader takes as no model; there is at least one
    // world in any case.
    written.nbVariables = random.below(7);
    written.nbWorlds = 1 + random.below(6);
    written.values.assign(written.nbWorlds, std::vector<int>(written.nbVariables, 0));
    written.successors.assign(written.nbWorlds, {});
    std::vector<std::string> lines;
    lines.push_back("v" + spaces(random) + std::to_string(written.nbVariables) + spaces(random) +
                    std::to_string(written.nbWorlds));
    // Valuation lines carry no world number: the first after the header is for world 0, the next
    // for world 1, so their order must be kept.
    for (uint32_t world = 0; world < written.nbWorlds; ++world) {
        std::vector<int> variables;
        // A variable is listed about two times in three; one left out keeps the 0 that assign gave
        // it, which the model must report as its value.
        for (uint32_t v = 1; v <= written.nbVariables; ++v)
            if (random.below(3) != 0)
                variables.push_back(int(v));
        // Shuffles from the back: each place is swapped with one at or before it. With three
        // variables, i is 3 and then 2.
        for (std::size_t i = variables.size(); i > 1; --i) // any order
            std::swap(variables[i - 1], variables[random.below(uint32_t(i))]);
        std::string line = "v";
        for (int v : variables) {
            const int sign = random.below(2) == 0 ? 1 : -1;
            // Variables count from 1 and the vector from 0, so variable 3 is stored at index 2.
            written.values[world][std::size_t(v - 1)] = sign;
            line += spaces(random) + std::to_string(sign * v);
        }
        // A world without listed variables still gets its line, just "v" and the closing 0.
        lines.push_back(line + spaces(random) + "0");
    }
    for (uint32_t edge = random.below(3 * written.nbWorlds); edge > 0; --edge) {
        const uint32_t from = random.below(written.nbWorlds);
        const uint32_t to = random.below(written.nbWorlds);
        // Repeated edges and loops are kept in the order written, since expectReadAsWritten
        // compares the successors in that order.
        written.successors[from].push_back(to);
        lines.push_back("v" + spaces(random) + "r" + spaces(random) + "w" + std::to_string(from) +
                        spaces(random) + "w" + std::to_string(to));
    }
    // Inserted once the v lines stand, so the header, valuations and edges keep their order among
    // themselves. The + 1 allows a place after the last line.
    lines.insert(lines.begin() + random.below(uint32_t(lines.size() + 1)), "s SATISFIABLE");
    for (uint32_t comments = random.below(3); comments > 0; --comments)
        lines.insert(lines.begin() + random.below(uint32_t(lines.size() + 1)),
                     random.below(2) == 0 ? "c" : "c a remark, v 1 2 and s UNSATISFIABLE");
    const std::string lineEnd = random.below(2) == 0 ? "\n" : "\r\n";
    std::string text;
    for (const std::string& line : lines)
        text += line + (random.below(4) == 0 ? spaces(random) : "") + lineEnd;
    // Takes off the whole line end, both bytes of CR LF, so no lone carriage return is left;
    // trailing spaces may remain.
    if (random.below(4) == 0)
        text.resize(text.size() - lineEnd.size());
    return text;
}

// Reads text into model through a descriptor, whatever the outcome.
std::optional<int> readSolution(Kripke& model, const std::string& text) {
    int fd = memfd_create("solution", 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    lseek(fd, 0, SEEK_SET);
    std::optional<int> rejected = model.parseSolutionFile(fd);
    close(fd);
    return rejected;
}

void expectReadAsWritten(const Kripke& model, const Written& written, const std::string& text) {
    // A mismatch leaves this function before the loops ask the model for worlds it may not have;
    // the calling test still goes on.
    ASSERT_EQ(model.nbWorlds, written.nbWorlds) << text;
    for (uint32_t world = 0; world < written.nbWorlds; ++world) {
        for (uint32_t v = 1; v <= written.nbVariables; ++v)
            EXPECT_EQ(model.valueOf(world, int32_t(v)), written.values[world][v - 1]) << text;
        const Successors successors = model.successorsOf(world);
        EXPECT_EQ(std::vector<uint32_t>(successors.begin(), successors.end()),
                  written.successors[world])
            << text;
    }
}

TEST(StrictSolutionCheck, RandomWellFormedAnswersAreAcceptedAndReadAsWritten) {
    DeterministicRandom random(20261218);
    int nbModels = 0;
    for (int round = 0; round < 3000; ++round) {
        Written written;
        const std::string text = wellFormedAnswer(random, written);
        // Declared before the model, so the check outlives the model that points to it.
        StrictSolutionCheck check;
        Kripke model;
        model.lineObserver = &check;
        if (written.nbVariables == 0) { // read as no model, as without the check
            readSolution(model, text);
            EXPECT_EQ(model.outcome, Kripke::Outcome::noModel) << text;
            EXPECT_FALSE(check.defect()) << check.verdictLine() << text;
            continue;
        }
        model::read(model, text);
        ASSERT_FALSE(check.defect()) << check.verdictLine() << text;
        EXPECT_EQ(model.outcome, Kripke::Outcome::accepted);
        expectReadAsWritten(model, written, text);
        ++nbModels;
    }
    // About one round in seven draws no variables, which leaves some 2570 models out of 3000; the
    // bound shows that the comparison above really ran on many answers.
    EXPECT_GT(nbModels, 2000);
}

// Bytes changed at random in well-formed answers: every defect found lies within the answer
// (or on the line just after it, for what the end shows), and the reading ends refused.
TEST(StrictSolutionCheck, DefectsOfDamagedAnswersLieWithinThem) {
    DeterministicRandom random(7);
    // A brace list has no hidden terminator, so sizeof gives exactly the 16 choices, the written
    // zero byte among them.
    const char replacements[] = {' ', '\t', '\r', '\n', '0', '9', '-',  '+',
                                 'v', 'w',  'r',  's',  'c', 'x', '\0', '\xff'};
    int nbRefused = 0;
    for (int round = 0; round < 3000; ++round) {
        Written written;
        std::string text = wellFormedAnswer(random, written);
        for (uint32_t changes = 1 + random.below(3); changes > 0; --changes)
            text[random.below(uint32_t(text.size()))] =
                replacements[random.below(sizeof replacements)];
        StrictSolutionCheck check;
        Kripke model;
        model.lineObserver = &check;
        readSolution(model, text);
        // Damage can leave an answer well formed, for instance inside a remark or when a byte is
        // replaced by itself; such rounds are not counted.
        if (!check.defect())
            continue;
        ++nbRefused;
        EXPECT_EQ(model.outcome, Kripke::Outcome::refused) << text;
        std::vector<std::string> lines;
        // Cuts after each line feed. Where none is left, find returns npos, which min lowers to
        // the last index, so the tail is taken whole: "a\nb" gives "a\n" and "b".
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
            lines.push_back(text.substr(start, end - start));
            start = end;
        }
        const StrictSolutionCheck::Defect& defect = *check.defect();
        ASSERT_GE(defect.line, 1u) << text;
        ASSERT_LE(defect.line, lines.size() + 1) << text;
        // The line just past the last has no bytes, so a defect placed there must be at column 1.
        const std::size_t length = defect.line <= lines.size() ? lines[defect.line - 1].size() : 0;
        EXPECT_GE(defect.column, 1u) << text;
        // Columns count from 1 and the length includes the line feed: "v 1" with its line feed has
        // length 4, and column 5 is just past it.
        EXPECT_LE(defect.column, length + 1) << text;
    }
    // The position checks run only in refused rounds, so more than half of the rounds must be
    // refused.
    EXPECT_GT(nbRefused, 1500);
}

// The first defect of the answer, read by each kernel in one pass: both find the same.
std::optional<StrictSolutionCheck::Defect> firstDefect(const std::string& text) {
    std::optional<StrictSolutionCheck::Defect> found[2];
    for (ReaderKernel kernel : {ReaderKernel::plain, ReaderKernel::fast}) {
        StrictSolutionCheck check;
        Kripke model;
        model.lineObserver = &check;
        model.readerKernel = kernel;
        readSolution(model, text);
        found[kernel == ReaderKernel::fast] = check.defect();
    }
    EXPECT_EQ(found[0].has_value(), found[1].has_value()) << text;
    if (found[0] && found[1]) {
        EXPECT_EQ(std::make_tuple(found[0]->line, found[0]->column, found[0]->expected),
                  std::make_tuple(found[1]->line, found[1]->column, found[1]->expected))
            << text;
    }
    return found[1];
}

TEST(StrictSolutionCheck, KeepsOnlyTheFirstDefect) {
    const auto defect = firstDefect("s SATISFIABLE\nv 1\nv 1 1\n");
    ASSERT_TRUE(defect);
    EXPECT_EQ(defect->line, 2u);
    EXPECT_EQ(defect->column, 4u);
    StrictSolutionCheck check;
    Kripke model;
    model.lineObserver = &check;
    readSolution(model, "s SATISFIABLE\nv 1\nv 1 1\n");
    EXPECT_EQ(check.verdictLine(), "ERROR: malformed solution, line 2 column 4: the header is "
                                   "v NBVARS NBWORLDS, two whole numbers\n");

    // a line whose status text is whole but whose reading would go on is refused at once
    const auto unsatisfiableInValues = firstDefect("s SATISFIABLE\nv 1 1\nv 1 s UNSATISFIABLE\n");
    ASSERT_TRUE(unsatisfiableInValues);
    EXPECT_EQ(unsatisfiableInValues->line, 3u);
    EXPECT_EQ(unsatisfiableInValues->column, 5u);
    EXPECT_FALSE(firstDefect("s SATISFIABLE\nv 3 2\nv 3 -2 1 0\nv 0\n"));
}

// Valuation lines that the reader finds plain are taken from what it found; every other one is
// looked at token by token. Each row is refused where the check looks at its tokens, or
// accepted from what the reader found, the same way by both kernels.
TEST(StrictSolutionCheck, PlainValuationLinesAreTakenFromWhatTheReaderFound) {
    const std::string header = "s SATISFIABLE\nv 3 1\n";
    struct Row {
        std::string valuation;
        uint64_t column; // 0: accepted
    };
    const Row rows[] = {
        {"v 1 -2 3 0", 0},      {"v 3 1 -2 0", 0},       {"v 0", 0},
        {"v 1 2 0  ", 0},        {"v 1 2 0 \r", 0},       {"v 00", 0},
        {"v 1 003 0", 0},        {"v 1 1 0", 5},          {"v 1 -1 0", 5},
        {"v 1 4 0", 5},          {"v 1 2", 6},            {"v 1 -0", 5},
        {"v 1 0 2", 7},          {"v 1 0 0", 7},          {"v +1 0", 3},
        {"v 1\t0", 4},           {"v 1 x 0", 5},          {"v 12345678 0", 3},
        {"v 99999999999 0", 3},  {"v 1 2x 0", 6},         {"v -", 4},
        {"v", 2},                {"v 1 3 2 1 0", 9},
    };
    for (const Row& row : rows) {
        const auto defect = firstDefect(header + row.valuation + "\n");
        if (row.column == 0) {
            EXPECT_FALSE(defect) << row.valuation;
            continue;
        }
        ASSERT_TRUE(defect) << row.valuation;
        EXPECT_EQ(defect->line, 3u) << row.valuation;
        EXPECT_EQ(defect->column, row.column) << row.valuation;
    }
}

// The same for edge lines of the usual shape, and the others.
TEST(StrictSolutionCheck, UsualEdgeLinesAreTakenFromWhatTheReaderFound) {
    const std::string head = "s SATISFIABLE\nv 1 3\nv 0\nv 0\nv 0\n";
    struct Row {
        std::string edge;
        uint64_t column; // 0: accepted
    };
    const Row rows[] = {
        {"v r w0 w2", 0},  {"v r w2 w0\r", 0}, {"v r  w1 w1", 0}, {"v r w1 w1 ", 0},
        {"v q w0 w1", 3},  {"v r x0 w1", 5},    {"v r w0 x1", 8},  {"v r w0 w3", 8},
        {"v r w3 w0", 5},  {"v r w0", 7},       {"v r w0 w1 w2", 11}, {"v rr w0 w1", 3},
        {"v r w01 w1", 0}, {"v r w-1 w1", 6},   {"v r w 1", 6},    {"v r w1 w2x", 10},
    };
    for (const Row& row : rows) {
        const auto defect = firstDefect(head + row.edge + "\n");
        if (row.column == 0) {
            EXPECT_FALSE(defect) << row.edge;
            continue;
        }
        ASSERT_TRUE(defect) << row.edge;
        EXPECT_EQ(defect->line, 6u) << row.edge;
        EXPECT_EQ(defect->column, row.column) << row.edge;
    }
    // A defect among many usual edge lines, which the reader shows at once, is placed all the
    // same, and the edges before it are read.
    for (std::size_t at : {0u, 1u, 255u, 256u, 257u, 700u}) {
        std::string text = head;
        for (std::size_t edge = 0; edge < 1000; ++edge)
            text += edge == at ? "v r w0 w9\n" : "v r w1 w2\n";
        const auto defect = firstDefect(text);
        ASSERT_TRUE(defect) << at;
        EXPECT_EQ(defect->line, 6 + at) << at;
        EXPECT_EQ(defect->column, 8u) << at;
        StrictSolutionCheck check;
        Kripke model;
        model.lineObserver = &check;
        readSolution(model, text);
        EXPECT_EQ(model.nbEdgeLines, at) << at;
    }
}

// Records the lines it sees and refuses the one it is told to.
class Recorder : public SolutionLineObserver {
  public:
    std::vector<std::string> lines;
    std::string refused;
    bool endSeen = false;
    bool endAccepted = true;

    bool acceptLine(const AnswerLine& line) override {
        lines.emplace_back(line.text);
        return line.text != refused;
    }
    bool acceptEnd() override {
        endSeen = true;
        return endAccepted;
    }
};

AnswerLine lineOf(std::string_view text) {
    AnswerLine line;
    line.text = text;
    return line;
}

TEST(SolutionObserverPair, ShowsEachLineToBothUntilOneRefuses) {
    Recorder first, second;
    first.refused = "bad\n";
    SolutionObserverPair pair(&first, &second);
    EXPECT_TRUE(pair.acceptLine(lineOf("one\n")));
    EXPECT_FALSE(pair.acceptLine(lineOf("bad\n")));
    EXPECT_EQ(first.lines, (std::vector<std::string>{"one\n", "bad\n"}));
    EXPECT_EQ(second.lines, (std::vector<std::string>{"one\n"}));

    second.endAccepted = false;
    EXPECT_FALSE(pair.acceptEnd());
    EXPECT_TRUE(first.endSeen && second.endSeen);

    Recorder alone;
    alone.endAccepted = false;
    SolutionObserverPair half(nullptr, &alone);
    EXPECT_TRUE(half.acceptLine(lineOf("x\n")));
    EXPECT_FALSE(half.acceptEnd());
    EXPECT_EQ(alone.lines.size(), 1u);
}

TEST(SolutionObserverPair, LetsTheStrictCheckShareTheReading) {
    StrictSolutionCheck check;
    Recorder recorder;
    // The check comes first, so a line it refuses is not shown to the recorder.
    SolutionObserverPair pair(&check, &recorder);
    Kripke model;
    model.lineObserver = &pair;
    const std::string text = "s SATISFIABLE\nv 1 2\nv 1 0\nv 0\nv r w0 w2\nv r w0 w1\n";
    // A refusal comes back as a status, here 0; an empty optional would mean the solution was
    // accepted.
    EXPECT_EQ(readSolution(model, text), std::optional<int>(0));
    EXPECT_EQ(model.outcome, Kripke::Outcome::refused);
    EXPECT_EQ(recorder.lines.size(), 4u); // the refused edge line never reached the recorder
    EXPECT_EQ(check.verdictLine(), "ERROR: malformed solution, line 5 column 8: the header "
                                   "declares 2 worlds: an edge joins worlds w0 to w1\n");
}

} // namespace
