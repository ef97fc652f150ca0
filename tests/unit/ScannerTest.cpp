/*
 * Feeds text to yylex and checks the tokens, the printed messages and the final status together. A
 * test points the global yyin at a temporary file, a scripted stream or a directory, then calls
 * yyrestart before the first yylex, because the scanner's state is global and outlives a single
 * test. scanOpened then pulls tokens through nextToken until the end of input or a halt, and packs
 * the result into a Scan, which the tables of cases compare as a whole. The tests cover token
 * recognition, rejected characters, length limits, read errors and restarting.
 */
#include <gtest/gtest.h>

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ScannerInput.h"
#include "modal.h"
#include "modal.tab.h"

namespace {

// Gives nullptr for a code outside the list; nextToken writes such a code as "?" and its number,
// and scanOpened stops there, so an unexpected code shows up as a failed comparison.
const char* tokenName(int code) {
    switch (code) {
    case LROUND:
        return "LROUND";
    case RROUND:
        return "RROUND";
    case IFF:
        return "IFF";
    case IMP:
        return "IMP";
    case OR:
        return "OR";
    case AND:
        return "AND";
    case DIAMOND:
        return "DIAMOND";
    case BOX:
        return "BOX";
    case NOT:
        return "NOT";
    case VALUE:
        return "VALUE";
    case IDENTIFIER:
        return "IDENTIFIER";
    default:
        return nullptr;
    }
}

// One call of yylex written as NAME'yytext', VALUE with "=1" or "=0", END for -1 and HALT for a
// halt; takes and frees the identifier copy, which must equal yytext.
std::string nextToken() {
    const int code = yylex();
    // Tested before yytext is read, so a halt is reported without relying on what yytext holds
    // then.
    if (code == SCANNER_HALTED)
        return "HALT";
    // Copied as a C string, so the text would end at a NUL byte inside a match.
    const std::string text = yytext;
    // The text is kept in the result, so the expected END'' also checks that yytext is empty at
    // the end of input.
    if (code == -1)
        return "END'" + text + "'";
    const char* name = tokenName(code);
    if (name == nullptr)
        return "?" + std::to_string(code);
    std::string token = std::string(name) + "'" + text + "'";
    if (code == VALUE)
        token += yylval.value ? "=1" : "=0";
    if (code == IDENTIFIER) {
        EXPECT_EQ(text, yylval.text);
        // If both pointers were equal, the caller would be freeing the scanner's own buffer, and
        // the next yylex call could overwrite the identifier.
        EXPECT_NE(static_cast<void*>(yylval.text), static_cast<void*>(yytext));
        std::free(yylval.text);
    }
    return token;
}

struct Scan {
    std::string tokens; // space-separated, ending with END'' or HALT
    std::string out;
    std::string err;
    // scannerExitStatus after the last call: the cases expect 0 at the end of input, -1 after an
    // unrecognized character and 2 after a length or read error.
    int status;
};

// Used by EXPECT_EQ to print a mismatch. Tokens are cut at 400 characters because
// LongInputAcrossBlocks yields tens of thousands of them, while the comparison itself uses the
// full string.
std::ostream& operator<<(std::ostream& os, const Scan& scan) {
    return os << "tokens [" << scan.tokens.substr(0, 400) << "] out [" << scan.out << "] err ["
              << scan.err << "] status " << scan.status;
}

// Both output streams and the status take part, so a stray warning fails a case even when its
// tokens are right.
bool operator==(const Scan& a, const Scan& b) {
    return a.tokens == b.tokens && a.out == b.out && a.err == b.err && a.status == b.status;
}

std::string repeated(std::size_t count, char c) { return std::string(count, c); }

// Expected on stdout with status -1, whereas the three messages below are expected on stderr with
// status 2.
std::string rejection(const std::string& text) {
    return "LEXER: unrecognized token '" + text + "'\n";
}

const std::string tooLarge = "token too large, exceeds YYLMAX\n";
const std::string overflow =
    "input buffer overflow, can't enlarge buffer because scanner uses REJECT\n";
const std::string readFailed = "input in flex scanner failed\n";

// A stream that hands out its text a few bytes per read, failing some reads on request.
struct ScriptedReader {
    std::string text;
    std::size_t position = 0;
    std::size_t failFrom = std::string::npos; // every read from this offset on fails with EIO
    bool interruptEveryOther = false;         // the first read and every second one fail with EINTR
    // Counts failed calls too; its parity decides which reads are interrupted, so calls 1, 3, 5
    // and so on fail.
    unsigned nbReads = 0;

    // Follows the contract of a fopencookie read function: the number of bytes delivered, 0 at the
    // end of the text, or -1 with errno set.
    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        auto* reader = static_cast<ScriptedReader*>(cookie);
        ++reader->nbReads;
        if (reader->interruptEveryOther && reader->nbReads % 2 == 1) {
            errno = EINTR;
            return -1;
        }
        // Must come before the subtraction below, which is unsigned and would wrap if position
        // were past failFrom.
        if (reader->position >= reader->failFrom) {
            errno = EIO;
            return -1;
        }
        // Capping at failFrom delivers every byte before the failure: with failFrom 7, the reads
        // give 5 bytes, then 2, then EIO. At the end of the text the minimum is 0, which stdio
        // takes as end of file.
        const std::size_t nbCopied =
            std::min({size, std::size_t(5), reader->text.size() - reader->position,
                      reader->failFrom - reader->position});
        std::memcpy(buffer, reader->text.data() + reader->position, nbCopied);
        reader->position += nbCopied;
        return static_cast<ssize_t>(nbCopied);
    }
};

class ScannerTest : public ::testing::Test {
  protected:
    // Detaches the scanner from the closed stream, so the next test does not start with a dangling
    // yyin or with input left over from this one.
    void TearDown() override {
        closeFile();
        yyin = nullptr;
        yyrestart();
    }

    void closeFile() {
        if (file != nullptr)
            std::fclose(file);
        file = nullptr;
    }

    void open(const std::string& text) {
        closeFile();
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
        // C requires a repositioning call between writing and reading the same stream; it also
        // puts the scanner at the first byte.
        std::rewind(file);
        yyin = file;
        // Has to follow the change of yyin: it drops what was buffered from the previous input and
        // clears an earlier halt.
        yyrestart();
    }

    void openScripted(ScriptedReader& reader) {
        closeFile();
        // The stream keeps a pointer to the caller's reader, which must therefore live as long as
        // the scanner reads from it. With no close function, the fclose in TearDown does not touch
        // the reader, which by then has gone out of scope with the test body.
        file = fopencookie(&reader, "r", {ScriptedReader::read, nullptr, nullptr, nullptr});
        ASSERT_NE(file, nullptr);
        yyin = file;
        yyrestart();
    }

    // Calls yylex on the current yyin until the end of the input or a halt.
    Scan scanOpened() {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        std::string tokens;
        for (;;) {
            const std::string token = nextToken();
            tokens += tokens.empty() ? token : " " + token;
            // An end of input carries its text, so it is matched by prefix; the closing token
            // "end" is written RROUND'end' and does not stop the loop.
            if (token == "HALT" || token.compare(0, 3, "END") == 0 || token[0] == '?')
                break;
        }
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        return {tokens, out, err, scannerExitStatus};
    }

    Scan scan(const std::string& text) {
        open(text);
        return scanOpened();
    }

    std::FILE* file = nullptr;
};

struct Case {
    std::string input;
    Scan expected;
};

TEST_F(ScannerTest, TokenSequences) {
    // Adjacent tokens need no separator, and blanks and finished comments yield no token. A tab
    // between single quotes is skipped with a warning on stdout. The input with an embedded NUL is
    // given its length, 8, because a plain literal would end at that byte.
    const Case cases[] = {
        {"p1&p2", {"IDENTIFIER'p1' AND'&' IDENTIFIER'p2' END''", "", "", 0}},
        {"p007 p0 p12", {"IDENTIFIER'p007' IDENTIFIER'p0' IDENTIFIER'p12' END''", "", "", 0}},
        {"truefalse", {"VALUE'true'=1 VALUE'false'=0 END''", "", "", 0}},
        {"beginp1end", {"LROUND'begin' IDENTIFIER'p1' RROUND'end' END''", "", "", 0}},
        {"p1true endend",
         {"IDENTIFIER'p1' VALUE'true'=1 RROUND'end' RROUND'end' END''", "", "", 0}},
        {"(~p1|p2)", {"LROUND'(' NOT'~' IDENTIFIER'p1' OR'|' IDENTIFIER'p2' RROUND')' END''",
                      "", "", 0}},
        {"p1->p2<->p3", {"IDENTIFIER'p1' IMP'->' IDENTIFIER'p2' IFF'<->' IDENTIFIER'p3' END''",
                         "", "", 0}},
        {"<->->", {"IFF'<->' IMP'->' END''", "", "", 0}},
        {"[r12]p1<r3>[r1][r27]<r007>",
         {"BOX'[r12]' IDENTIFIER'p1' DIAMOND'<r3>' BOX'[r1]' BOX'[r27]' DIAMOND'<r007>' END''",
          "", "", 0}},
        {" \t\r\n p1\r\n&\r\np2 \r\n", {"IDENTIFIER'p1' AND'&' IDENTIFIER'p2' END''", "", "", 0}},
        {"# note\np1 # & p3\n& p2#x\n", {"IDENTIFIER'p1' AND'&' IDENTIFIER'p2' END''", "", "", 0}},
        {"p1 & # note\n", {"IDENTIFIER'p1' AND'&' END''", "", "", 0}},
        {"# only\n \t\n#\n\r\n", {"END''", "", "", 0}},
        {"", {"END''", "", "", 0}},
        {std::string("# a\0b\np1", 8), {"IDENTIFIER'p1' END''", "", "", 0}},
        {"p1'\t'&p2", {"IDENTIFIER'p1' AND'&' IDENTIFIER'p2' END''", "LEXER: warning: ''\t''\n",
                       "", 0}},
        {"'\t''\t'", {"END''", "LEXER: warning: ''\t''\nLEXER: warning: ''\t''\n", "", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input [" + c.input + "]");
        EXPECT_EQ(scan(c.input), c.expected);
    }
}

TEST_F(ScannerTest, UnrecognisedCharactersHalt) {
    // The message names one byte, not the whole failed attempt: "tru" is rejected as 't' and
    // "[r1>" as '['. Tokens before that byte are still delivered, so "endx" gives RROUND first. A
    // comment without its newline is rejected at '#'. For a NUL byte the quoted text is empty.
    const Case cases[] = {
        {"p", {"HALT", rejection("p"), "", -1}},
        {"P1", {"HALT", rejection("P"), "", -1}},
        {"q1", {"HALT", rejection("q"), "", -1}},
        {"p1 x", {"IDENTIFIER'p1' HALT", rejection("x"), "", -1}},
        {"endx", {"RROUND'end' HALT", rejection("x"), "", -1}},
        {"tru", {"HALT", rejection("t"), "", -1}},
        {"falsE", {"HALT", rejection("f"), "", -1}},
        {"begi", {"HALT", rejection("b"), "", -1}},
        {"en", {"HALT", rejection("e"), "", -1}},
        {"[r]", {"HALT", rejection("["), "", -1}},
        {"[ r1]", {"HALT", rejection("["), "", -1}},
        {"[r1 ]", {"HALT", rejection("["), "", -1}},
        {"[r1>", {"HALT", rejection("["), "", -1}},
        {"[r1", {"HALT", rejection("["), "", -1}},
        {"<r1]", {"HALT", rejection("<"), "", -1}},
        {"<r>", {"HALT", rejection("<"), "", -1}},
        {"<-p1", {"HALT", rejection("<"), "", -1}},
        {"<-", {"HALT", rejection("<"), "", -1}},
        {"-", {"HALT", rejection("-"), "", -1}},
        {"=>", {"HALT", rejection("="), "", -1}},
        {"p1 & # note", {"IDENTIFIER'p1' AND'&' HALT", rejection("#"), "", -1}},
        {"'\t", {"HALT", rejection("'"), "", -1}},
        {"' '", {"HALT", rejection("'"), "", -1}},
        {"p1 ~ \f", {"IDENTIFIER'p1' NOT'~' HALT", rejection("\f"), "", -1}},
        {"\v", {"HALT", rejection("\v"), "", -1}},
        {"\x80", {"HALT", rejection("\x80"), "", -1}},
        {"\xff", {"HALT", rejection("\xff"), "", -1}},
        {std::string("p1\0p2", 5), {"IDENTIFIER'p1' HALT", rejection(""), "", -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("input [" + c.input + "]");
        EXPECT_EQ(scan(c.input), c.expected);
    }
}

TEST_F(ScannerTest, HaltIsFinal) {
    EXPECT_EQ(scan("x p1"), (Scan{"HALT", rejection("x"), "", -1}));
    testing::internal::CaptureStdout();
    // "p1" is still unread here, yet further calls must neither scan it nor print the message
    // again.
    EXPECT_EQ(yylex(), SCANNER_HALTED);
    EXPECT_EQ(yylex(), SCANNER_HALTED);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(scannerExitStatus, -1);
}

TEST_F(ScannerTest, EndOfInputRepeats) {
    open("p1 # done\n");
    EXPECT_EQ(nextToken(), "IDENTIFIER'p1'");
    // A caller may ask again after the end: each call gives -1 with empty text, and the status
    // stays 0.
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(yylex(), -1);
        EXPECT_STREQ(yytext, "");
    }
    EXPECT_EQ(scannerExitStatus, 0);
}

TEST_F(ScannerTest, MatchLengthLimits) {
    // A finished match falls into one of three bands: up to 8191 bytes it is accepted, from 8192
    // to 16382 it is too large, and from 16383 on it overflows the buffer. All bytes of the match
    // count, so a comment of '#', 8189 characters and a newline makes exactly 8191 and passes,
    // while one more character fails.
    const Case cases[] = {
        {repeated(8191, ' ') + "p1", {"IDENTIFIER'p1' END''", "", "", 0}},
        {repeated(8192, ' ') + "p1", {"HALT", "", tooLarge, 2}},
        {repeated(8192, '\n'), {"HALT", "", tooLarge, 2}},
        {"#" + repeated(8189, 'x') + "\np1", {"IDENTIFIER'p1' END''", "", "", 0}},
        {"#" + repeated(8190, 'x') + "\np1", {"HALT", "", tooLarge, 2}},
        {"p" + repeated(8190, '7'), {"IDENTIFIER'p" + repeated(8190, '7') + "' END''", "", "", 0}},
        {"p" + repeated(8191, '7'), {"HALT", "", tooLarge, 2}},
        {"[r" + repeated(8188, '1') + "]", {"BOX'[r" + repeated(8188, '1') + "]' END''", "", "",
                                           0}},
        {"<r" + repeated(8189, '1') + ">", {"HALT", "", tooLarge, 2}},
        // an unfinished match is rejected at its first byte while its 16382 bytes fit in the
        // buffer; from 16383 bytes on it overflows the buffer, even at the end of the input
        {"p1 #" + repeated(16381, 'x'), {"IDENTIFIER'p1' HALT", rejection("#"), "", -1}},
        {"p1 #" + repeated(16382, 'x'), {"IDENTIFIER'p1' HALT", "", overflow, 2}},
        {"p1 #" + repeated(16383, 'x'), {"IDENTIFIER'p1' HALT", "", overflow, 2}},
        {"p1 [r" + repeated(16380, '1'), {"IDENTIFIER'p1' HALT", rejection("["), "", -1}},
        {"p1 [r" + repeated(16381, '1'), {"IDENTIFIER'p1' HALT", "", overflow, 2}},
        {"p1 [r" + repeated(16382, '1'), {"IDENTIFIER'p1' HALT", "", overflow, 2}},
        {"p1 <r" + repeated(16380, '1'), {"IDENTIFIER'p1' HALT", rejection("<"), "", -1}},
        {"p1 <r" + repeated(16381, '1'), {"IDENTIFIER'p1' HALT", "", overflow, 2}},
        {"p1 <r" + repeated(16382, '1'), {"IDENTIFIER'p1' HALT", "", overflow, 2}},
        {"#" + repeated(20000, 'x') + "\n", {"HALT", "", overflow, 2}},
        {repeated(16382, ' '), {"HALT", "", tooLarge, 2}},
        {repeated(16382, ' ') + "p1", {"HALT", "", tooLarge, 2}},
        {repeated(16383, ' '), {"HALT", "", overflow, 2}},
        {repeated(16384, ' '), {"HALT", "", overflow, 2}},
        {repeated(50000, ' '), {"HALT", "", overflow, 2}},
        {"p" + repeated(16381, '1') + " ", {"HALT", "", tooLarge, 2}},
        {"p" + repeated(16382, '1') + " ", {"HALT", "", overflow, 2}},
    };
    for (const Case& c : cases) {
        // Inputs reach 50000 bytes, so the trace gives the size and the first 20 bytes to tell the
        // cases apart.
        SCOPED_TRACE("input of " + std::to_string(c.input.size()) + " bytes starting [" +
                     c.input.substr(0, 20) + "]");
        EXPECT_EQ(scan(c.input), c.expected);
    }
}

TEST_F(ScannerTest, LimitsHoldForMatchesStartingDeepInTheInput) {
    std::string prefix;
    std::string tokens;
    // Puts 9003 bytes of short tokens before the long match, to show that the limits count from
    // the start of the match and not from the start of the input.
    for (int i = 0; i < 3001; ++i) {
        prefix += "p1&";
        tokens += "IDENTIFIER'p1' AND'&' ";
    }
    EXPECT_EQ(scan(prefix + repeated(8191, ' ') + "p2"),
              (Scan{tokens + "IDENTIFIER'p2' END''", "", "", 0}));
    EXPECT_EQ(scan(prefix + repeated(16382, ' ') + "p2"), (Scan{tokens + "HALT", "", tooLarge, 2}));
    EXPECT_EQ(scan(prefix + repeated(16383, ' ') + "p2"), (Scan{tokens + "HALT", "", overflow, 2}));
}

// Tokens of every length, long comments and long identifiers straddle the block boundaries.
TEST_F(ScannerTest, LongInputAcrossBlocks) {
    // Each starts with a non-digit, so it ends the identifier before it. The array below gives the
    // tokens at the same index; blanks and the comment in "#c\n->" add none.
    const char* separators[] = {" & ", "\r\n|", "#c\n->", "<r4>", " <-> ", "\t[r12]~", "("};
    const char* separatorTokens[] = {"AND'&'",  "OR'|'",   "IMP'->'",         "DIAMOND'<r4>'",
                                     "IFF'<->'", "BOX'[r12]' NOT'~'", "LROUND'('"};
    std::string input;
    std::string expected;
    for (unsigned i = 0; i < 40000; ++i) {
        // Scatters the numbers so that name lengths vary and tokens meet the block boundaries at
        // different offsets; the product stays below 2^32 for every i.
        std::string name = "p" + std::to_string(i * 7919u % 1000003u);
        // The longest such name is under 8010 bytes and the longest comment below is 8001, both
        // within the 8191-byte limit on one match.
        if (i % 1999 == 0)
            name += repeated(6000 + i % 2000, '5');
        input += name;
        expected += "IDENTIFIER'" + name + "' ";
        if (i % 997 == 0)
            input += "#" + repeated(5000 + i % 3000, '\0') + "\n";
        input += separators[i % 7];
        expected += std::string(separatorTokens[i % 7]) + " ";
    }
    input += "true";
    expected += "VALUE'true'=1 END''";
    // Guards the purpose of the test: if blockSize were raised far enough, the input would no
    // longer cross many blocks, and this fails instead of passing quietly.
    ASSERT_GT(input.size(), 10 * ScannerInput::blockSize);
    EXPECT_EQ(scan(input), (Scan{expected, "", "", 0}));
}

TEST_F(ScannerTest, ReadErrorOnADirectory) {
    closeFile();
    // On Linux a directory can be opened for reading and the error comes with the first read, so
    // the scanner itself has to report it.
    file = std::fopen(testing::TempDir().c_str(), "r");
    ASSERT_NE(file, nullptr);
    yyin = file;
    yyrestart();
    EXPECT_EQ(scanOpened(), (Scan{"HALT", "", readFailed, 2}));
}

TEST_F(ScannerTest, InterruptedReadsAreRetried) {
    ScriptedReader reader;
    reader.text = "begin p1 & [r2] p22 end # tail\n";
    reader.interruptEveryOther = true;
    openScripted(reader);
    const std::string tokens =
        "LROUND'begin' IDENTIFIER'p1' AND'&' BOX'[r2]' IDENTIFIER'p22' RROUND'end' END''";
    EXPECT_EQ(scanOpened(), (Scan{tokens, "", "", 0}));
    // Shows that interruptions took place: the 31 bytes come at most 5 at a time, so they need at
    // least seven successful reads, each preceded by a failed one.
    EXPECT_GT(reader.nbReads, 4u);
}

TEST_F(ScannerTest, ReadErrorAfterSomeInput) {
    ScriptedReader reader;
    reader.text = "p1 & p2 | p3";
    // Offset 7 is just after "p2", so both its bytes arrive and the next read fails.
    reader.failFrom = 7;
    openScripted(reader);
    // "p2" cannot be complete before the byte after it is read
    EXPECT_EQ(scanOpened(), (Scan{"IDENTIFIER'p1' AND'&' HALT", "", readFailed, 2}));
}

TEST_F(ScannerTest, RestartScansTheNewInputFromItsStart) {
    open("p1 p2");
    EXPECT_EQ(nextToken(), "IDENTIFIER'p1'");
    // Replaces the input while " p2" is still unread; none of it may appear among the new tokens,
    // and yytext is empty at once, before any yylex call.
    open("p3");
    EXPECT_STREQ(yytext, "");
    EXPECT_EQ(scanOpened(), (Scan{"IDENTIFIER'p3' END''", "", "", 0}));

    // A halt is final for its input but not for the scanner: after a restart the next scan
    // delivers tokens again and its status is back to 0.
    EXPECT_EQ(scan("x"), (Scan{"HALT", rejection("x"), "", -1}));
    EXPECT_EQ(scan("p4"), (Scan{"IDENTIFIER'p4' END''", "", "", 0}));
}

} // namespace
