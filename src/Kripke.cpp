#include "Kripke.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "LineTokens.h"
#include "NumberReader.h"
#include "Report.h"
#include "SolutionInput.h"

// A solution, one line at a time:
//   comment   ::= 'c' ...                                    skipped whole
//   header    ::= 'v' nbVariables nbWorlds { ignored }       the first value line
//   valuation ::= 'v' { literal }                            the next nbWorlds value lines
//   edge      ::= 'v' ignored [ source [ target { ignored } ] ]   every later value line
// Any line but a comment may carry "s SATISFIABLE" or "s UNSATISFIABLE", anywhere in it; other
// lines count for nothing else. Tokens are separated by spaces only.

namespace {

enum class Status { none, satisfiable, unsatisfiable };

// Both status texts begin with "s ", so only the bytes 's' need a closer look.
Status statusOf(const char* text, const char* end) {
    static const char unsatisfiable[] = "s UNSATISFIABLE";
    static const char satisfiable[] = "s SATISFIABLE";
    Status found = Status::none;
    const char* at = text;
    while (const void* s = std::memchr(at, 's', std::size_t(end - at))) {
        at = static_cast<const char*>(s);
        std::size_t left = std::size_t(end - at);
        if (left >= sizeof unsatisfiable - 1 &&
            std::memcmp(at, unsatisfiable, sizeof unsatisfiable - 1) == 0)
            return Status::unsatisfiable;
        if (left >= sizeof satisfiable - 1 &&
            std::memcmp(at, satisfiable, sizeof satisfiable - 1) == 0)
            found = Status::satisfiable;
        ++at;
    }
    return found;
}

int reject(const char* line) {
    Report::verdict("%s", line);
    std::fflush(stdout);
    return 0;
}

// An edge end is its token without the first byte, whatever that byte is.
uint32_t readEdgeEnd(std::string_view token) {
    const char* text = token.data() + 1;
    return uint32_t(NumberReader::read(text, token.data() + token.size()));
}

// Reads a run of at most nine digits (no overflow possible) and moves text past it.
bool readShortDigits(const char*& text, const char* end, uint32_t& value) {
    const char* first = text;
    uint32_t number = 0;
    while (text != end && unsigned(*text - '0') <= 9 && text - first < 9)
        number = number * 10 + unsigned(*text++ - '0');
    value = number;
    return text != first && (text == end || unsigned(*text - '0') > 9);
}

// The usual edge line, " r wSOURCE wTARGET": a one-byte first token, then ends written as one
// byte and a short decimal number. What follows the target's digits changes nothing. Any other
// shape is left to the general reading.
bool readUsualEdge(const char* text, const char* end, uint32_t& source, uint32_t& target) {
    if (end - text < 8 || text[0] != ' ' || text[1] == ' ' || text[2] != ' ' || text[3] == ' ')
        return false;
    text += 4;
    if (!readShortDigits(text, end, source) || end - text < 3 || text[0] != ' ' || text[1] == ' ')
        return false;
    text += 2;
    return readShortDigits(text, end, target);
}

} // namespace

Kripke::Kripke() = default;

Kripke::~Kripke() = default;

std::optional<int> Kripke::parseSolutionFile(int fd) {
    if (fd < 0) {
        outcome = Outcome::unavailable;
        std::fputs("Problem with the solution file !\n", stderr);
        return -2;
    }
    SolutionInput input(fd);
    bool satisfiable = false;
    bool headerRead = false;
    while (std::optional<std::string_view> line = input.nextLine()) {
        if (lineObserver != nullptr && !lineObserver->acceptLine(*line)) {
            outcome = Outcome::refused;
            return 0;
        }
        const char* text = line->data();
        const char* end = text + line->size();
        if (*text == 'c')
            continue;
        // A valuation line is read first: the status texts can only start after the digits,
        // spaces and signs its reading went through. Rejecting it then drops what it stored.
        const bool valuation = *text == 'v' && headerRead && nbValuationLines < nbWorlds;
        const char* unchecked = valuation ? valuationReader.readLine(text + 1, end, valuations)
                                          : text;
        Status status = statusOf(unchecked, end);
        if (status == Status::unsatisfiable) {
            outcome = Outcome::unsatisfiable;
            if (!reportsUnsatisfiable)
                return 0;
            return reject("ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n");
        }
        if (status == Status::satisfiable)
            satisfiable = true;
        if (*text != 'v')
            continue;
        if (!headerRead) {
            if (!readHeader(text + 1, end)) {
                outcome = Outcome::noModel;
                return reject("UNKNOWN: No model was provided.\n\n");
            }
            headerRead = true;
        } else if (valuation) {
            ++nbValuationLines;
        } else {
            ++nbEdgeLines;
            readEdge(text + 1, end);
        }
    }
    edges.finish();
    if (lineObserver != nullptr && !lineObserver->acceptEnd()) {
        outcome = Outcome::refused;
        return 0;
    }
    if (!satisfiable) {
        outcome = Outcome::notSatisfiable;
        return reject("ERROR: solution not in Kripke-CNF.\n");
    }
    return std::nullopt;
}

// header ::= 'v' nbVariables nbWorlds { ignored }; both counts must be positive.
bool Kripke::readHeader(const char* text, const char* end) {
    LineTokens tokens(text, end);
    int32_t counts[2];
    for (int32_t& count : counts) {
        std::optional<std::string_view> token = tokens.next();
        if (!token)
            return false;
        const char* at = token->data();
        count = NumberReader::read(at, token->data() + token->size());
        if (count <= 0)
            return false;
    }
    nbVariables = uint32_t(counts[0]);
    nbWorlds = uint32_t(counts[1]);
    valuations.expectVariables(nbVariables);
    return true;
}

// edge ::= 'v' ignored [ source [ target { ignored } ] ]; a missing end keeps the last one.
void Kripke::readEdge(const char* text, const char* end) {
    uint32_t source, target;
    if (readUsualEdge(text, end, source, target)) {
        edgeSource = source;
        edgeTarget = target;
        if (source < nbWorlds)
            edges.add(source, target);
        return;
    }
    LineTokens tokens(text, end);
    tokens.next();
    if (std::optional<std::string_view> source = tokens.next()) {
        edgeSource = readEdgeEnd(*source);
        if (std::optional<std::string_view> target = tokens.next())
            edgeTarget = readEdgeEnd(*target);
    }
    if (edgeSource < nbWorlds)
        edges.add(edgeSource, edgeTarget);
}

bool Kripke::hasWorld(uint32_t world) const {
    return world < nbWorlds;
}

int Kripke::valueOf(uint32_t world, int32_t variable) const {
    if (variable == 0)
        return world < variableZero.size() && world < nbWorlds ? variableZero[world] : 0;
    return world < nbWorlds ? valuations.valueOf(world, variable) : 0;
}

Successors Kripke::successorsOf(uint32_t world) const {
    return world < nbWorlds ? edges.successorsOf(world) : Successors{};
}

bool Kripke::isShared(uint32_t world) const {
    return edges.isShared(world);
}
