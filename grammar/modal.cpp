// The scanner of the formula language: the longest match over these rules, the first listed
// rule winning between matches of equal length.
//
//   1  [ \t\n\r]+                 skip
//   2  "#" [^\n]* "\n"            skip (a comment; it needs its line feed)
//   3  "true"                     VALUE true
//   4  "false"                    VALUE false
//   5  "p" [0-9]+                 IDENTIFIER (the letter is the reading's atomLetter)
//   6  "~"                        NOT
//   7  "&"                        AND
//   8  "|"                        OR
//   9  "->"                       IMP
//  10  "<->"                      IFF
//  11  "[r" [0-9]+ "]"            BOX
//  12  "<r" [0-9]+ ">"            DIAMOND
//  13  "begin"                    LROUND
//  14  "("                        LROUND
//  15  "end"                      RROUND
//  16  ")"                        RROUND
//  17  "'" "\t" "'"               warning on standard output, skip
//  18  any other byte but "\n"    rejection on standard output, halt with -1
//
// No rule is tried past the longest complete match: an unfinished "<-", "[r1" or a comment
// without its line feed leaves only its first byte, which rule 18 rejects.
//
// Every match must be shorter than YYLMAX. The input buffer must hold the match together with
// the lookahead that decided it: a match that needs more than the whole buffer from its start
// to be decided halts with the buffer overflow, any other match of YYLMAX bytes or more with
// "token too large".

#include "modal.h"

#include <cstdlib>
#include <cstring>

#include "formula/ProblemReading.h"
#include "ScannerInput.h"
#include "modal.tab.h"
#include "support/ErrorOutput.h"

FILE* yyin = nullptr;
char yytext[YYLMAX];
int scannerExitStatus = 0;

namespace {

ScannerInput input;
bool halted = false;
ScannerPlace matchPlace; // of the last match
ScannerPlace nextPlace;  // where the next match starts

void passOver(const char* text, std::size_t length) {
    matchPlace = nextPlace;
    matchPlace.length = length;
    nextPlace.offset += length;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '\n') {
            ++nextPlace.line;
            nextPlace.column = 1;
        } else {
            ++nextPlace.column;
        }
    }
}

enum Action { SKIP, TOKEN, WARN, REJECT };

struct Match {
    std::size_t length;
    Action action;
    int token;
};

constexpr Match rejected{1, REJECT, 0};

std::FILE* source() { return yyin != nullptr ? yyin : stdin; }

// The byte at offset i of the pending text as 0..255, or -1 when the input ends or fails first.
int byteAt(std::size_t i) {
    while (i >= input.nbPending())
        if (!input.more(source()))
            return -1;
    return static_cast<unsigned char>(input.pending()[i]);
}

// The first offset from i on whose byte is not part, or the end of the input.
template <typename Part> std::size_t skipWhile(std::size_t i, Part part) {
    for (;;) {
        const char* text = input.pending();
        const std::size_t nbRead = input.nbPending();
        while (i < nbRead && part(text[i]))
            ++i;
        if (i < nbRead || !input.more(source()))
            return i;
    }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNotLineFeed(char c) { return c != '\n'; }

Match matchBlanks() { return {skipWhile(1, isBlank), SKIP, 0}; }

Match matchComment() {
    const std::size_t lineFeed = skipWhile(1, isNotLineFeed);
    return byteAt(lineFeed) == '\n' ? Match{lineFeed + 1, SKIP, 0} : rejected;
}

// word is matched from its second byte on; the first one chose this rule.
Match matchWord(const char* word, Action action, int token) {
    const std::size_t length = std::strlen(word);
    for (std::size_t i = 1; i < length; ++i)
        if (byteAt(i) != static_cast<unsigned char>(word[i]))
            return rejected;
    return {length, action, token};
}

Match matchIdentifier() {
    const std::size_t end = skipWhile(1, isDigit);
    return end > 1 ? Match{end, TOKEN, IDENTIFIER} : rejected;
}

// "[r" or "<r", digits, then the closing byte.
Match matchRelation(char close, int token) {
    if (byteAt(1) != 'r')
        return rejected;
    const std::size_t end = skipWhile(2, isDigit);
    return end > 2 && byteAt(end) == close ? Match{end + 1, TOKEN, token} : rejected;
}

Match matchAngle() {
    if (byteAt(1) == '-')
        return matchWord("<->", TOKEN, IFF);
    return matchRelation('>', DIAMOND);
}

Match matchAt(int first) {
    if (first == static_cast<unsigned char>(ProblemReading::current().atomLetter))
        return matchIdentifier();
    switch (first) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
        return matchBlanks();
    case '#':
        return matchComment();
    case 't':
        return matchWord("true", TOKEN, VALUE);
    case 'f':
        return matchWord("false", TOKEN, VALUE);
    case '~':
        return {1, TOKEN, NOT};
    case '&':
        return {1, TOKEN, AND};
    case '|':
        return {1, TOKEN, OR};
    case '-':
        return matchWord("->", TOKEN, IMP);
    case '<':
        return matchAngle();
    case '[':
        return matchRelation(']', BOX);
    case 'b':
        return matchWord("begin", TOKEN, LROUND);
    case '(':
        return {1, TOKEN, LROUND};
    case 'e':
        return matchWord("end", TOKEN, RROUND);
    case ')':
        return {1, TOKEN, RROUND};
    case '\'':
        return matchWord("'\t'", WARN, 0);
    default:
        return rejected;
    }
}

int halt(int status) {
    scannerExitStatus = status;
    halted = true;
    return SCANNER_HALTED;
}

int fail(const char* message) {
    ErrorOutput::print("%s\n", message);
    return halt(2);
}

int failOnInput() {
    switch (input.state()) {
    case ScannerInput::OVERFLOWED:
        return fail("input buffer overflow, can't enlarge buffer because scanner uses REJECT");
    case ScannerInput::NO_MEMORY:
        return fail("out of dynamic memory in yylex()");
    default:
        return fail("input in flex scanner failed");
    }
}

// The action of a match already copied to yytext: a token code, or 0 to scan on.
int act(const Match& match) {
    switch (match.action) {
    case SKIP:
        return 0;
    case WARN:
        ProblemReading::current().message("LEXER: warning: '%s'\n", yytext);
        return 0;
    case REJECT:
        ProblemReading::current().message("LEXER: unrecognized token '%s'\n", yytext);
        return halt(-1);
    case TOKEN:
        break;
    }
    if (match.token == VALUE) {
        yylval.value = yytext[0] == 't';
    } else if (match.token == IDENTIFIER) {
        char* copy = static_cast<char*>(std::malloc(match.length + 1));
        if (copy == nullptr)
            return fail("out of dynamic memory in yylex()");
        std::memcpy(copy, yytext, match.length + 1);
        yylval.text = copy;
    }
    return match.token;
}

} // namespace

int yylex() {
    if (halted)
        return SCANNER_HALTED;
    for (;;) {
        const int first = byteAt(0);
        if (first < 0) {
            passOver(nullptr, 0);
            yytext[0] = '\0';
            return input.failed() ? failOnInput() : -1;
        }
        const Match match = matchAt(first);
        if (input.failed())
            return failOnInput();
        if (match.length >= YYLMAX)
            return fail("token too large, exceeds YYLMAX");
        std::memcpy(yytext, input.pending(), match.length);
        yytext[match.length] = '\0';
        passOver(input.pending(), match.length);
        input.consume(match.length);
        if (const int code = act(match))
            return code;
    }
}

void yyrestart() {
    input.reset();
    halted = false;
    scannerExitStatus = 0;
    yytext[0] = '\0';
    matchPlace = ScannerPlace{};
    nextPlace = ScannerPlace{};
}

const ScannerPlace& lastMatchPlace() {
    return matchPlace;
}
