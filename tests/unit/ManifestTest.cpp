// The manifest of a batch, line by line: plain and quoted names, comments and blank lines, and
// the defect of each line that names no pair; the slices that --shard takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/Manifest.h"
#include "batch/Shard.h"

namespace {

// Checks the reading of tab-separated pairs at two levels: a table of single lines goes straight
// to Manifest::entryOf, and whole texts go through a Manifest whose entries are drawn with next
// until it returns false. Each table row becomes one parameterized test that compares the line
// number, both names and the defect. A line with a defect still yields an entry, with the reason
// in defect and both names empty. The shard tests then check how strictly "I/N" is read and that
// the slices divide the positions without gap or overlap.
struct LineCase {
    const char* name;
    std::string line;
    std::string problem; // empty with a defect
    std::string answer;
    std::string defect;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failing row would be
// shown as the raw bytes of the struct.
void PrintTo(const LineCase& row, std::ostream* os) {
    *os << row.name;
}

// Defects are compared as whole strings, so any rewording in the reader must be repeated here.
// These constants must stay above the table, which copies them while it is initialized, in order
// of definition.
const std::string noTab = "a pair is a problem file and an answer file, separated by a tab";
const std::string twoTabs =
    "a pair names two files, separated by one tab: quote a name that holds one";
const std::string unclosed = "a quoted name ends with a double quote";
const std::string afterQuote = "a quoted name is followed by the tab or the end of the line";
const std::string badEscape = "an escape in a quoted name is \\\\, \\\", \\t, \\n, \\r or \\xHH";
const std::string empty = "a file name is not empty";
const std::string nul = "a file name holds no NUL byte";

// A row expects either two names or a defect. The lines are C++ literals: \\x41 puts the four
// characters \x41 in the manifest line, which are read as the letter A. BackslashAtTheEnd has no
// closing quote either, yet the escape is the defect expected. NulByte passes its length, 5,
// because a string built from the bare pointer would stop at the NUL.
const LineCase lines[] = {
    {"Plain", "a.mod\tb.sol", "a.mod", "b.sol", ""},
    {"SpacesBelongToTheNames", " a b.mod \t b.sol ", " a b.mod ", " b.sol ", ""},
    {"QuotesInsideAPlainName", "a\"b.mod\tc\".sol", "a\"b.mod", "c\".sol", ""},
    {"CarriageReturnBelongsToTheName", "a.mod\tb.sol\r", "a.mod", "b.sol\r", ""},
    {"BothQuoted", "\"a.mod\"\t\"b.sol\"", "a.mod", "b.sol", ""},
    {"EveryEscape", "\"t\\tn\\nr\\rq\\\"b\\\\x\\x41\\x7e\"\tb", "t\tn\nr\rq\"b\\xA~", "b", ""},
    {"TabInsideQuotes", "\"a\tb.mod\"\tc.sol", "a\tb.mod", "c.sol", ""},
    {"QuotedLeadingHash", "\"#a.mod\"\tb.sol", "#a.mod", "b.sol", ""},
    {"HashInTheAnswer", "a.mod\t#b.sol", "a.mod", "#b.sol", ""},
    {"DashIsAName", "a.mod\t-", "a.mod", "-", ""},
    {"NoTab", "a.mod b.sol", "", "", noTab},
    {"ThreeNames", "a.mod\tb.sol\tc.sol", "", "", twoTabs},
    {"QuoteNotClosed", "\"a.mod\tb.sol", "", "", unclosed},
    {"AnswerQuoteNotClosed", "a.mod\t\"b.sol", "", "", unclosed},
    {"BackslashAtTheEnd", "\"a.mod\\", "", "", badEscape},
    {"TextAfterTheQuote", "\"a\".mod\tb.sol", "", "", afterQuote},
    {"TextAfterTheAnswerQuote", "a.mod\t\"b\" ", "", "", afterQuote},
    {"UnknownEscape", "\"a\\q\"\tb", "", "", badEscape},
    {"ShortHexEscape", "\"a\\x4\"\tb", "", "", badEscape},
    {"HexEscapeOfNothing", "\"a\\xg0\"\tb", "", "", badEscape},
    {"NulEscape", "\"a\\x00\"\tb", "", "", nul},
    {"NulByte", std::string("a\0b\tc", 5), "", "", nul},
    {"EmptyProblem", "\tb.sol", "", "", empty},
    {"EmptyAnswer", "a.mod\t", "", "", empty},
    {"EmptyQuotedName", "\"\"\tb.sol", "", "", empty},
};

class ManifestLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(ManifestLineTest, NamesOrDefect) {
    const LineCase& row = GetParam();
    // The 7 is arbitrary: it shows that the number passed in comes back in the entry, with a
    // defect or without.
    const ManifestEntry entry = Manifest::entryOf(row.line, 7);
    EXPECT_EQ(entry.line, 7u);
    EXPECT_EQ(entry.problem, row.problem);
    EXPECT_EQ(entry.answer, row.answer);
    EXPECT_EQ(entry.defect, row.defect);
}

INSTANTIATE_TEST_SUITE_P(Manifest, ManifestLineTest, testing::ValuesIn(lines),
                         [](const testing::TestParamInfo<LineCase>& info) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits or underscores, which binds the name of every new row.
                             return std::string(info.param.name);
                         });

TEST(Manifest, CommentsAndBlankLinesAreSkippedAndLinesCounted) {
    Manifest manifest("# header\n\na.mod\tb.sol\n \t\r\n#c\tc\nbad\n  # not a comment\nc\td");
    // Asked before the first call of next, the count already includes the two lines with defects.
    EXPECT_EQ(manifest.nbEntries(), 4u);
    std::vector<ManifestEntry> entries;
    for (ManifestEntry entry; manifest.next(entry);)
        entries.push_back(entry);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].line, 3u);
    EXPECT_EQ(entries[0].problem, "a.mod");
    EXPECT_EQ(entries[1].line, 6u);
    EXPECT_EQ(entries[1].defect, noTab);
    EXPECT_EQ(entries[2].line, 7u);
    EXPECT_EQ(entries[2].defect, noTab);
    EXPECT_EQ(entries[3].line, 8u);
    EXPECT_EQ(entries[3].answer, "d");
}

TEST(Manifest, AnEmptyTextHasNoEntry) {
    for (const char* text : {"", "\n", "# only\n", "\n\n \n"}) {
        Manifest manifest(text);
        ManifestEntry entry;
        EXPECT_EQ(manifest.nbEntries(), 0u) << text;
        EXPECT_FALSE(manifest.next(entry)) << text;
    }
}

TEST(Shard, ReadsIOfN) {
    const struct {
        const char* text;
        bool valid;
        // The index runs from 1 to the count, and the largest count accepted is 2147483647, one
        // below the last refused. Index and count are not compared in rows that are not valid.
        uint32_t index, count;
    } rows[] = {
        {"1/1", true, 1, 1},   {"3/4", true, 3, 4},
        {"4/4", true, 4, 4},   {"2147483647/2147483647", true, 2147483647, 2147483647},
        {"0/4", false, 0, 0},  {"5/4", false, 0, 0},
        {"1/0", false, 0, 0},  {"1", false, 0, 0},
        {"/4", false, 0, 0},   {"1/", false, 0, 0},
        {"1/4x", false, 0, 0}, {"-1/4", false, 0, 0},
        {" 1/4", false, 0, 0}, {"1/2147483648", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& row : rows) {
        const std::optional<Shard> shard = Shard::read(row.text);
        // An assertion that ends the test, since the lines below dereference the optional.
        ASSERT_EQ(shard.has_value(), row.valid) << row.text;
        if (row.valid) {
            EXPECT_EQ(shard->index, row.index) << row.text;
            EXPECT_EQ(shard->count, row.count) << row.text;
        }
    }
    EXPECT_FALSE(Shard::read(nullptr));
}

// Every position belongs to exactly one of the N shards: I takes I, I + N, ... counted from 1.
TEST(Shard, SlicesArePositionsModuloTheCount) {
    for (uint32_t count = 1; count <= 7; ++count)
        for (uint64_t position = 0; position < 50; ++position) {
            // Zero owners would be a gap and two an overlap. With count 3, position 4 gives 4 % 3
            // + 1 = 2, so only shard 2/3 may hold it.
            uint32_t owners = 0;
            for (uint32_t index = 1; index <= count; ++index)
                if (Shard{index, count}.holds(position)) {
                    ++owners;
                    EXPECT_EQ(position % count + 1, index);
                }
            EXPECT_EQ(owners, 1u) << position << " of " << count;
        }
}

} // namespace
