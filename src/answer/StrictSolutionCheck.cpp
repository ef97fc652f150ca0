/*
 * Checks an answer line by line against a strict format and keeps the place of the defect that
 * stops it. acceptLine counts a line and sends it by kind to the check of its grammar rule; a
 * refusal stores line, column and expected text, which verdictLine turns into a message. The
 * header has to be accepted before valuation and edge lines, whose ranges rest on its two counts,
 * and acceptEnd comes last, to judge what the whole answer lacks. For reading in blocks,
 * observerOfBlock makes a check that already holds the header's counts, and joinBlock adds its
 * totals or its defect to the whole.
 */
#include "answer/StrictSolutionCheck.h"

#include "answer/LineTokens.h"

namespace {

constexpr uint64_t largestCount = 2147483647; // what the reader's numbers can hold

const char lineKind[] = "a line starts with c (a comment), s (the status) or v (values)";
const char satisfiableText[] = "s SATISFIABLE";
const char unsatisfiableText[] = "s UNSATISFIABLE";
const char edgeShape[] = "an edge needs two worlds written wN";

std::string_view withoutTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The tokens of a value line after its "v", with the column each starts at.
class ValueTokens {
  public:
    explicit ValueTokens(std::string_view body)
        : body(body), tokens(body.data() + 1, body.data() + body.size()) {}

    std::optional<std::string_view> next() { return tokens.next(); }
    // Columns count from 1 at the "v" itself, though the tokens start after it: in "v 3 4" the 4
    // is at column 5, and a missing token belongs at column 6.
    uint64_t columnOf(const char* at) const { return uint64_t(at - body.data()) + 1; }
    uint64_t endColumn() const { return body.size() + 1; } // where a missing token belongs

  private:
    std::string_view body;
    LineTokens tokens;
};

// The offset of the first byte of text from `from` on that is not a decimal digit.
std::size_t digitsEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && text[from] >= '0' && text[from] <= '9')
        ++from;
    return from;
}

// The value of a run of digits, or limit + 1 for any value above limit.
uint64_t valueOf(std::string_view digits, uint64_t limit) {
    uint64_t value = 0;
    for (char digit : digits) {
        value = value * 10 + uint64_t(digit - '0');
        // Stopping at the first excess keeps value from overflowing on a long run of digits, as
        // the limits used here are at most 2147483647. With limit 5, "12" gives 1, then 12, and so
        // returns 6.
        if (value > limit)
            return limit + 1;
    }
    return value;
}

} // namespace

bool StrictSolutionCheck::refuse(uint64_t column, std::string expected) {
    found = Defect{nbLines, column, std::move(expected)};
    return false;
}

// What the whole answer lacks is placed just past its last line.
bool StrictSolutionCheck::refuseAtEnd(std::string expected) {
    found = Defect{nbLines + 1, 1, std::move(expected)};
    return false;
}

std::string StrictSolutionCheck::verdictLine() const {
    if (!found)
        return std::string();
    return "ERROR: malformed solution, line " + std::to_string(found->line) + " column " +
           std::to_string(found->column) + ": " + found->expected + "\n";
}

bool StrictSolutionCheck::acceptLine(const AnswerLine& line) {
    ++nbLines;
    // Kept so that checkStatus can take this line out of nbBytes again when a block leaves it to
    // the whole.
    lastLineBytes = line.text.size();
    nbBytes += lastLineBytes;
    const std::string_view body = line.body();
    if (body.empty())
        return refuse(1, lineKind);
    switch (line.kind) {
    case AnswerLine::Kind::comment:
        // A lone "c" is a whole comment; "cx" is refused at column 2.
        return body.size() == 1 || body[1] == ' '
                   ? true
                   : refuse(2, "a comment line starts with c and a space");
    case AnswerLine::Kind::other:
        return body[0] == 's' ? checkStatus(body) : refuse(1, lineKind);
    case AnswerLine::Kind::header:
    case AnswerLine::Kind::valuation:
    case AnswerLine::Kind::edge:
        break;
    }
    if (body.size() > 1 && body[1] != ' ')
        return refuse(2, "v is followed by a space");
    // Set before the line is checked, for checkStatus, which refuses an unsatisfiable status that
    // comes after any value line.
    valueLineSeen = true;
    if (line.kind == AnswerLine::Kind::header)
        return checkHeader(body);
    if (line.kind == AnswerLine::Kind::valuation)
        return checkValuation(line, body);
    return checkEdge(body);
}

// Usual edge lines are checked from what the reader found; one that departs from the format is
// checked as any other line, to tell where.
std::size_t StrictSolutionCheck::acceptUsualEdges(const AnswerLine::UsualEdges& edges) {
    for (std::size_t index = 0; index < edges.count; ++index) {
        const char* const text = edges.lineStarts[index];
        const AnswerLine::UsualEdges::Edge& edge = edges.edges[index];
        // In the usual layout "v r w3 w5" the r is at offset 2 and the first w at offset 4. A line
        // that differs, or names a world out of range, goes through acceptLine, which does its own
        // counting, hence the continue below. The index returned on a refusal is the number of
        // edges accepted before it.
        if (text[2] != 'r' || text[4] != 'w' || text[edge.targetAt] != 'w' ||
            edge.source >= nbWorlds || edge.target >= nbWorlds) {
            if (!acceptLine(edges.line(index)))
                return index;
            continue;
        }
        ++nbLines;
        // The distance between two line starts takes in the line feed; one that the reader added
        // is not part of the input, so it is taken off the last line.
        nbBytes += uint64_t(edges.lineStarts[index + 1] - text) -
                   (edges.lastLineFeedAdded && index + 1 == edges.count);
    }
    return edges.count;
}

// status ::= "s SATISFIABLE" | "s UNSATISFIABLE", once in the answer.
bool StrictSolutionCheck::checkStatus(std::string_view body) {
    const std::string_view text = withoutTrailingSpaces(body);
    Status said = Status::none;
    if (text == satisfiableText)
        said = Status::satisfiable;
    else if (text == unsatisfiableText)
        said = Status::unsatisfiable;
    else
        return refuse(1, "a status line is s SATISFIABLE or s UNSATISFIABLE");
    // This comes after the test of the text, so a block refuses a misspelt status itself. For a
    // good one found stays empty, which lets joinBlock add the lines before it as accepted; the
    // counts are taken back so that the whole can count the line once.
    if (ofBlock) { // the line is left to the whole, which reads on from it
        --nbLines;
        nbBytes -= lastLineBytes;
        return false;
    }
    if (status != Status::none)
        return refuse(1, "the status comes once, and came on line " + std::to_string(statusLine));
    if (said == Status::unsatisfiable && valueLineSeen)
        return refuse(1, "an unsatisfiable answer has no value lines");
    status = said;
    statusLine = nbLines;
    return true;
}

// header ::= "v" nbVariables nbWorlds
bool StrictSolutionCheck::checkHeader(std::string_view body) {
    const char* shape = "the header is v NBVARS NBWORLDS, two whole numbers";
    ValueTokens tokens(body);
    uint64_t counts[2] = {0, 0};
    uint64_t worldsColumn = 0;
    for (uint64_t& count : counts) {
        const std::optional<std::string_view> token = tokens.next();
        if (!token)
            return refuse(tokens.endColumn(), shape);
        const uint64_t column = tokens.columnOf(token->data());
        const std::size_t end = digitsEnd(*token, 0);
        // The first byte that is not a digit is the place reported: in "v 3 4x" the second token
        // starts at column 5 and end is 1, so the defect is at column 6.
        if (end == 0 || end != token->size())
            return refuse(column + end, shape);
        count = valueOf(*token, largestCount);
        if (count > largestCount)
            return refuse(column, "a count is at most 2147483647");
        worldsColumn = column;
    }
    // Zero variables are allowed, zero worlds are not. The loop leaves worldsColumn at the second
    // number.
    if (counts[1] == 0)
        return refuse(worldsColumn, "the header declares at least one world");
    if (const std::optional<std::string_view> extra = tokens.next())
        return refuse(tokens.columnOf(extra->data()), "the header ends after its two numbers");
    nbVariables = counts[0];
    nbWorlds = counts[1];
    headerRead = true;
    return true;
}

// valuation ::= "v" { literal } "0"
bool StrictSolutionCheck::checkValuation(const AnswerLine& line, std::string_view body) {
    ++nbValuationLines;
    const AnswerLine::Literals& literals = line.literals;
    // The reader's own counts settle the usual line without reading its tokens again. Equal counts
    // of variables and literals mean no repetition: "1 2 2 0" has three literals but two
    // variables, so it goes on to the full check, which finds the column.
    if (line.literalsKnown && literals.integers && literals.closed &&
        literals.largest <= nbVariables && literals.nbVariables == literals.nbLiterals)
        return true;
    // nbBytes already includes this line. It bounds the table of variables, so a huge variable in
    // a short input does not make a huge table.
    repeats.startLine(nbBytes);
    ValueTokens tokens(body);
    std::optional<Defect> shapeDefect; // the first defect other than a repeated variable
    std::optional<RepeatedVariables::Place> repeated;
    auto defectAt = [&](const char* at, std::string expected) {
        shapeDefect = Defect{nbLines, tokens.columnOf(at), std::move(expected)};
    };
    bool closed = false;
    while (const std::optional<std::string_view> token = tokens.next()) {
        const uint64_t column = tokens.columnOf(token->data());
        if (closed) {
            defectAt(token->data(), "nothing follows the closing 0");
            break;
        }
        const bool negative = token->front() == '-';
        // The sign serves as the offset where digits start, 0 or 1. For "-" alone the result is 1,
        // no digits; for "-12x" it is 3, short of the size 4, and the defect is placed at the x.
        const std::size_t digits = digitsEnd(*token, negative);
        if (digits == std::size_t(negative) || digits != token->size()) {
            defectAt(token->data() + digits,
                     "a literal is an integer, digits after an optional minus sign");
            break;
        }
        const uint64_t variable = valueOf(token->substr(negative), nbVariables);
        if (variable == 0) {
            if (negative) {
                defectAt(token->data(), "the closing 0 has no sign");
                break;
            }
            closed = true;
        } else if (variable > nbVariables) {
            defectAt(token->data(), "the header declares " + std::to_string(nbVariables) +
                                        " variables: a literal lies between -" +
                                        std::to_string(nbVariables) + " and " +
                                        std::to_string(nbVariables));
            break;
        } else if (repeats.add(variable, column)) {
            repeated = RepeatedVariables::Place{variable, column};
            break;
        }
    }
    // A missing 0 is reported only when the loop reached the end of the line; after an earlier
    // stop the rest was not read.
    if (!shapeDefect && !repeated && !closed)
        shapeDefect = Defect{nbLines, tokens.endColumn(), "a valuation line ends with 0"};

    // A repetition is placed at its second appearance; the defect furthest left wins.
    if (std::optional<RepeatedVariables::Place> untabled = repeats.leftmostUntabled())
        if (!repeated || untabled->column < repeated->column)
            repeated = untabled;
    if (repeated && (!shapeDefect || repeated->column < shapeDefect->column))
        return refuse(repeated->column, "variable " + std::to_string(repeated->variable) +
                                            " already has a value in world " +
                                            std::to_string(line.world));
    if (shapeDefect) {
        found = shapeDefect;
        return false;
    }
    return true;
}

// edge ::= "v" "r" "w"source "w"target
bool StrictSolutionCheck::checkEdge(std::string_view body) {
    ValueTokens tokens(body);
    const std::optional<std::string_view> relation = tokens.next();
    if (!relation || *relation != "r")
        return refuse(relation ? tokens.columnOf(relation->data()) : tokens.endColumn(),
                      "an edge line is v r wA wB");
    for (int end = 0; end < 2; ++end) {
        const std::optional<std::string_view> token = tokens.next();
        if (!token)
            return refuse(tokens.endColumn(), edgeShape);
        const uint64_t column = tokens.columnOf(token->data());
        const std::size_t digits = digitsEnd(*token, 1);
        if (token->front() != 'w')
            return refuse(column, edgeShape);
        // Digits are sought from offset 1, after the w. A lone "w" is refused just past it, and
        // "w3x" at the x, two columns after the token's start.
        if (digits == 1 || digits != token->size())
            return refuse(column + digits, edgeShape);
        // World numbers start at 0, so the count itself is out of range too: with 4 worlds, "w4"
        // gives 4 and "w99" gives 5, and both are refused.
        if (valueOf(token->substr(1), nbWorlds) >= nbWorlds)
            return refuse(column, "the header declares " + std::to_string(nbWorlds) +
                                      " worlds: an edge joins worlds w0 to w" +
                                      std::to_string(nbWorlds - 1));
    }
    if (const std::optional<std::string_view> extra = tokens.next())
        return refuse(tokens.columnOf(extra->data()), "an edge line ends after its two worlds");
    return true;
}

bool StrictSolutionCheck::acceptEnd() {
    if (status == Status::none)
        return refuseAtEnd("the answer has a status line, s SATISFIABLE or s UNSATISFIABLE");
    // An unsatisfiable answer needs nothing but its status, so this return has to precede the
    // tests for a header and valuation lines.
    if (status == Status::unsatisfiable)
        return true;
    if (!headerRead)
        return refuseAtEnd("a satisfiable answer has the header v NBVARS NBWORLDS");
    if (nbValuationLines < nbWorlds)
        return refuseAtEnd("the header declares " + std::to_string(nbWorlds) +
                           " worlds, so as many valuation lines, but " +
                           std::to_string(nbValuationLines) + " follow it");
    return true;
}

std::unique_ptr<SolutionLineObserver> StrictSolutionCheck::observerOfBlock() const {
    auto block = std::make_unique<StrictSolutionCheck>();
    // A block begins after the header, so the new check starts as if it had read it, with the
    // counts that bound literals and worlds. A block made before checkHeader has accepted the
    // header would hold no usable bounds.
    block->ofBlock = true;
    block->headerRead = true;
    block->valueLineSeen = true;
    block->nbVariables = nbVariables;
    block->nbWorlds = nbWorlds;
    return block;
}

// The block's lines are numbered from 1 within it.
bool StrictSolutionCheck::joinBlock(SolutionLineObserver& observer) {
    const StrictSolutionCheck& block = static_cast<const StrictSolutionCheck&>(observer);
    if (block.found) {
        found = Defect{nbLines + block.found->line, block.found->column, block.found->expected};
        return false;
    }
    nbLines += block.nbLines;
    nbBytes += block.nbBytes;
    nbValuationLines += block.nbValuationLines;
    return true;
}
