#include "answer/StrictSolutionCheck.h"

namespace {

constexpr uint64_t largestCount = 2147483647; // what the reader's numbers can hold

const char lineKind[] = "a line starts with c (a comment), s (the status) or v (values)";
const char satisfiableText[] = "s SATISFIABLE";
const char unsatisfiableText[] = "s UNSATISFIABLE";

// The line without its line feed and the carriage return before it.
std::string_view bodyOf(std::string_view line) {
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string_view withoutTrailingSpaces(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

struct Token {
    std::string_view text;
    uint64_t column; // of its first byte
};

// The tokens of a value line after its "v", with the column each starts at.
class ValueTokens {
  public:
    explicit ValueTokens(std::string_view body) : body(body) {}

    std::optional<Token> next() {
        while (at < body.size() && body[at] == ' ')
            ++at;
        if (at == body.size())
            return std::nullopt;
        const std::size_t first = at;
        while (at < body.size() && body[at] != ' ')
            ++at;
        return Token{body.substr(first, at - first), first + 1};
    }
    uint64_t endColumn() const { return body.size() + 1; } // where a missing token belongs

  private:
    std::string_view body;
    std::size_t at = 1;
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

bool StrictSolutionCheck::acceptLine(std::string_view line) {
    ++nbLines;
    nbBytes += line.size();
    const std::string_view body = bodyOf(line);
    if (body.empty())
        return refuse(1, lineKind);
    switch (body[0]) {
    case 'c':
        return body.size() == 1 || body[1] == ' '
                   ? true
                   : refuse(2, "a comment line starts with c and a space");
    case 's':
        return checkStatus(body);
    case 'v':
        return checkValueLine(body);
    default:
        return refuse(1, lineKind);
    }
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
    if (status != Status::none)
        return refuse(1, "the status comes once, and came on line " + std::to_string(statusLine));
    if (said == Status::unsatisfiable && valueLineSeen)
        return refuse(1, "an unsatisfiable answer has no value lines");
    status = said;
    statusLine = nbLines;
    return true;
}

bool StrictSolutionCheck::checkValueLine(std::string_view body) {
    if (body.size() > 1 && body[1] != ' ')
        return refuse(2, "v is followed by a space");
    valueLineSeen = true;
    if (!headerRead)
        return checkHeader(body);
    if (nbValuationLines < nbWorlds)
        return checkValuation(body);
    return checkEdge(body);
}

// header ::= "v" nbVariables nbWorlds
bool StrictSolutionCheck::checkHeader(std::string_view body) {
    const char* shape = "the header is v NBVARS NBWORLDS, two whole numbers";
    ValueTokens tokens(body);
    uint64_t counts[2] = {0, 0};
    uint64_t worldsColumn = 0;
    for (uint64_t& count : counts) {
        const std::optional<Token> token = tokens.next();
        if (!token)
            return refuse(tokens.endColumn(), shape);
        const std::size_t end = digitsEnd(token->text, 0);
        if (end == 0 || end != token->text.size())
            return refuse(token->column + end, shape);
        count = valueOf(token->text, largestCount);
        if (count > largestCount)
            return refuse(token->column, "a count is at most 2147483647");
        worldsColumn = token->column;
    }
    if (counts[1] == 0)
        return refuse(worldsColumn, "the header declares at least one world");
    if (const std::optional<Token> extra = tokens.next())
        return refuse(extra->column, "the header ends after its two numbers");
    nbVariables = counts[0];
    nbWorlds = counts[1];
    headerRead = true;
    return true;
}

// valuation ::= "v" { literal } "0"
// One pass over the bytes: this is the check's hot loop, as valuation lines are most of an
// answer.
bool StrictSolutionCheck::checkValuation(std::string_view body) {
    const uint64_t world = nbValuationLines++;
    repeats.startLine(nbBytes);
    const char* const first = body.data();
    const char* const end = first + body.size();
    auto columnOf = [first](const char* at) { return uint64_t(at - first) + 1; };
    std::optional<Defect> shapeDefect; // the first defect other than a repeated variable
    std::optional<RepeatedVariables::Place> repeated;
    bool closed = false;
    for (const char* at = first + 1;;) {
        while (at != end && *at == ' ')
            ++at;
        if (at == end)
            break;
        const char* const token = at;
        if (closed) {
            shapeDefect = Defect{nbLines, columnOf(token), "nothing follows the closing 0"};
            break;
        }
        const bool negative = *at == '-';
        at += negative;
        const char* const digits = at;
        uint64_t variable = 0;
        for (unsigned digit; at != end && (digit = unsigned(*at) - '0') <= 9; ++at)
            variable = variable > nbVariables ? variable : variable * 10 + digit;
        if (at == digits || (at != end && *at != ' ')) {
            shapeDefect = Defect{nbLines, columnOf(at),
                                 "a literal is an integer, digits after an optional minus sign"};
            break;
        }
        if (variable == 0) {
            if (negative) {
                shapeDefect = Defect{nbLines, columnOf(token), "the closing 0 has no sign"};
                break;
            }
            closed = true;
        } else if (variable > nbVariables) {
            shapeDefect =
                Defect{nbLines, columnOf(token),
                       "the header declares " + std::to_string(nbVariables) +
                           " variables: a literal lies between -" + std::to_string(nbVariables) +
                           " and " + std::to_string(nbVariables)};
            break;
        } else if (repeats.add(variable, columnOf(token))) {
            repeated = RepeatedVariables::Place{variable, columnOf(token)};
            break;
        }
    }
    if (!shapeDefect && !repeated && !closed)
        shapeDefect = Defect{nbLines, columnOf(end), "a valuation line ends with 0"};

    // A repetition is placed at its second appearance; the defect furthest left wins.
    if (std::optional<RepeatedVariables::Place> untabled = repeats.leftmostUntabled())
        if (!repeated || untabled->column < repeated->column)
            repeated = untabled;
    if (repeated && (!shapeDefect || repeated->column < shapeDefect->column))
        return refuse(repeated->column, "variable " + std::to_string(repeated->variable) +
                                            " already has a value in world " +
                                            std::to_string(world));
    if (shapeDefect) {
        found = shapeDefect;
        return false;
    }
    return true;
}

// edge ::= "v" "r" "w"source "w"target
bool StrictSolutionCheck::checkEdge(std::string_view body) {
    const char* shape = "an edge line is v r wA wB";
    ValueTokens tokens(body);
    const std::optional<Token> relation = tokens.next();
    if (!relation || relation->text != "r")
        return refuse(relation ? relation->column : tokens.endColumn(), shape);
    for (int end = 0; end < 2; ++end) {
        const std::optional<Token> token = tokens.next();
        if (!token)
            return refuse(tokens.endColumn(), "an edge needs two worlds written wN");
        const std::size_t digits = digitsEnd(token->text, 1);
        if (token->text[0] != 'w')
            return refuse(token->column, "an edge needs two worlds written wN");
        if (digits == 1 || digits != token->text.size())
            return refuse(token->column + digits, "an edge needs two worlds written wN");
        if (valueOf(token->text.substr(1), nbWorlds) >= nbWorlds)
            return refuse(token->column, "the header declares " + std::to_string(nbWorlds) +
                                             " worlds: an edge joins worlds w0 to w" +
                                             std::to_string(nbWorlds - 1));
    }
    if (const std::optional<Token> extra = tokens.next())
        return refuse(extra->column, "an edge line ends after its two worlds");
    return true;
}

bool StrictSolutionCheck::acceptEnd() {
    if (status == Status::none)
        return refuseAtEnd("the answer has a status line, s SATISFIABLE or s UNSATISFIABLE");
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
