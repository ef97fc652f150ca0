#include "SolutionReader.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "ByteMask.h"
#include "Kripke.h"
#include "LineTokens.h"
#include "NumberReader.h"
#include "Report.h"
#include "SolutionInput.h"
#include "ValuationReader.h"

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

// The end of an edge in the usual shape: one byte that is neither a space nor the line feed,
// then a short number. Gives the byte after its digits, or nullptr for another shape.
inline const char* readUsualEnd(const char* text, uint32_t& world) {
    if (*text == ' ' || *text == '\n')
        return nullptr;
    uint32_t magnitude;
    bool negative;
    const char* after = NumberReader::readShort(text + 1, magnitude, negative);
    world = negative ? uint32_t(0) - magnitude : magnitude;
    return after;
}

} // namespace

std::optional<int> SolutionReader::read(int fd) {
    if (fd < 0) {
        model.outcome = Kripke::Outcome::unavailable;
        std::fputs("Problem with the solution file !\n", stderr);
        return -2;
    }
    SolutionInput input(fd, blockBytes);
    SolutionLineObserver* observer = model.lineObserver;
    for (std::string_view run; !(run = input.nextLines()).empty();) {
        const char* text = run.data();
        const char* runEnd = text + run.size();
        addedLineFeed = input.lastLineFeedAdded() ? runEnd - 1 : nullptr;
        // The line feeds of a block are found at once, so that where a line starts never waits
        // for the reading of the one before it.
        const char* lineStart = text;
        for (const char* block = text; block < runEnd; block += ByteMask::blockBytes) {
            const std::size_t left = std::size_t(runEnd - block);
            uint64_t feeds = ByteMask::of(block, '\n');
            if (left < ByteMask::blockBytes)
                feeds &= (uint64_t(1) << left) - 1;
            for (; feeds != 0; feeds &= feeds - 1) {
                const char* lineEnd = block + __builtin_ctzll(feeds);
                if (observer != nullptr && !observer->acceptLine(std::string_view(
                                               lineStart, std::size_t(lineEnd - lineStart) +
                                                              (lineEnd != addedLineFeed)))) {
                    model.outcome = Kripke::Outcome::refused;
                    return 0;
                }
                if (!readLine(lineStart, lineEnd))
                    return ending;
                lineStart = lineEnd + 1;
            }
        }
    }
    model.edges.finish();
    if (observer != nullptr && !observer->acceptEnd()) {
        model.outcome = Kripke::Outcome::refused;
        return 0;
    }
    if (!satisfiable) {
        model.outcome = Kripke::Outcome::notSatisfiable;
        return reject("ERROR: solution not in Kripke-CNF.\n");
    }
    return std::nullopt;
}

// Reads the line from text to its line feed at lineEnd; false when the line ends the reading.
inline bool SolutionReader::readLine(const char* text, const char* lineEnd) {
    if (*text == 'c')
        return true;
    if (*text == 'v' && stage == Stage::edges && readUsualEdge(text))
        return true;
    if (*text == 'v' && stage == Stage::valuations) {
        const bool mayHoldStatus = valuationReader.readLine(text + 1, lineEnd, model.valuations);
        if (++model.nbValuationLines == model.nbWorlds)
            stage = Stage::edges;
        return !mayHoldStatus || noteStatus(text, lineEnd);
    }
    if (!noteStatus(text, lineEnd))
        return false;
    // A line feed forms a token when a space precedes it; one the input lacked does not.
    const char* tokensEnd = lineEnd == addedLineFeed ? lineEnd : lineEnd + 1;
    if (*text == 'v' && stage == Stage::edges) {
        readEdge(text + 1, tokensEnd);
    } else if (*text == 'v') {
        if (!readHeader(text + 1, tokensEnd)) {
            model.outcome = Kripke::Outcome::noModel;
            ending = reject("UNKNOWN: No model was provided.\n\n");
            return false;
        }
        stage = Stage::valuations;
    }
    return true;
}

// The usual edge line, "v r wSOURCE wTARGET": a one-byte first token, then ends written as one
// byte and a short number, and the line feed (or CR and line feed) right after the target's
// digits. Such a line cannot hold a status text. False, and nothing read, for another shape.
bool SolutionReader::readUsualEdge(const char* text) {
    if (text[1] != ' ' || text[2] == ' ' || text[2] == '\n' || text[3] != ' ')
        return false;
    uint32_t source, target;
    const char* at = readUsualEnd(text + 4, source);
    if (at == nullptr || *at != ' ')
        return false;
    at = readUsualEnd(at + 1, target);
    if (at == nullptr || (*at != '\n' && (*at != '\r' || at[1] != '\n')))
        return false;
    edgeSource = source;
    edgeTarget = target;
    addEdge();
    return true;
}

// Notes the status text the line may hold; false when it says the formula is unsatisfiable.
bool SolutionReader::noteStatus(const char* text, const char* lineEnd) {
    const Status status = statusOf(text, lineEnd);
    if (status == Status::unsatisfiable) {
        model.outcome = Kripke::Outcome::unsatisfiable;
        ending = model.reportsUnsatisfiable
                     ? reject("ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n")
                     : 0;
        return false;
    }
    satisfiable = satisfiable || status == Status::satisfiable;
    return true;
}

// header ::= 'v' nbVariables nbWorlds { ignored }; both counts must be positive.
bool SolutionReader::readHeader(const char* text, const char* end) {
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
    model.nbVariables = uint32_t(counts[0]);
    model.nbWorlds = uint32_t(counts[1]);
    model.valuations.expectVariables(model.nbVariables);
    return true;
}

// edge ::= 'v' ignored [ source [ target { ignored } ] ]; a missing end keeps the last one.
void SolutionReader::readEdge(const char* text, const char* end) {
    LineTokens tokens(text, end);
    tokens.next();
    if (std::optional<std::string_view> source = tokens.next()) {
        edgeSource = readEdgeEnd(*source);
        if (std::optional<std::string_view> target = tokens.next())
            edgeTarget = readEdgeEnd(*target);
    }
    addEdge();
}

void SolutionReader::addEdge() {
    ++model.nbEdgeLines;
    if (edgeSource < model.nbWorlds)
        model.edges.add(edgeSource, edgeTarget);
}
