/*
 * Reads the lines of an answer by stage: a header with two counts, then one valuation line per
 * world, then edges. readLine classifies a line and parses it into an AnswerLine, which it hands
 * to accept. An answer can also be read in blocks, each by its own grammar into its own partial
 * model; join then merges them and must be called in the order of the blocks. An ending, once set,
 * records why reading stopped.
 */
#include "answer/AnswerGrammar.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "answer/LineTokens.h"
#include "answer/NumberReader.h"
#include "answer/SolutionLineObserver.h"

namespace {

// The reader takes its position as a variable, hence the local copy.
int32_t numberOf(std::string_view token) {
    const char* at = token.data();
    return NumberReader::read(at, token.data() + token.size());
}

} // namespace

AnswerGrammar::AnswerGrammar(Kripke& model, SolutionLineObserver* observer)
    : model(model), observer(observer),
      literalsWanted(observer != nullptr && observer->wantsLiterals()) {}

// Starts in the middle of an answer, as if the header and the given number of valuation lines had
// been read. nbValuationLines continues the count of the whole answer, so worlds keep their real
// numbers, while nbEdgeLines starts at 0; join therefore assigns the first and adds the second.
AnswerGrammar::AnswerGrammar(Kripke& part, uint32_t nbVariables, uint32_t nbWorlds,
                             uint64_t nbValuationLinesBefore, SolutionLineObserver* observer)
    : AnswerGrammar(part, observer) {
    part.outcome = Kripke::Outcome::accepted;
    part.nbVariables = nbVariables;
    part.nbWorlds = nbWorlds;
    part.nbValuationLines = nbValuationLinesBefore;
    part.nbEdgeLines = 0;
    part.valuations.expectVariables(nbVariables);
    part.edges.keepArrivalOrder();
    // With 5 worlds, a block after 3 valuation lines begins with valuations, and one after 5
    // begins with edges.
    currentStage = nbValuationLinesBefore < nbWorlds ? Stage::valuations : Stage::edges;
    // What earlier edge lines named is unknown to a block, so its first edges may lack an end
    // until join supplies it.
    edgeEnds.sourceKnown = false;
    edgeEnds.targetKnown = false;
}

// Both status texts begin with "s ", so only the bytes 's' need a closer look.
AnswerLine::Status AnswerGrammar::statusOf(const char* text, const char* end) {
    static const char unsatisfiable[] = "s UNSATISFIABLE";
    static const char satisfiable[] = "s SATISFIABLE";
    AnswerLine::Status found = AnswerLine::Status::none;
    for (const char* at = text;
         (at = static_cast<const char*>(std::memchr(at, 's', std::size_t(end - at)))) != nullptr;
         ++at) {
        // The length is checked before comparing, so memcmp never reads past the end; sizeof - 1
        // leaves out the terminating zero.
        const std::size_t left = std::size_t(end - at);
        if (left >= sizeof unsatisfiable - 1 &&
            std::memcmp(at, unsatisfiable, sizeof unsatisfiable - 1) == 0)
            return AnswerLine::Status::unsatisfiable;
        if (left >= sizeof satisfiable - 1 &&
            std::memcmp(at, satisfiable, sizeof satisfiable - 1) == 0)
            found = AnswerLine::Status::satisfiable;
    }
    return found;
}

// The byte at lineEnd must be readable, since an empty line is classified by it. lineFeedAdded
// tells that the input did not have this line feed itself.
bool AnswerGrammar::readLine(const char* text, const char* lineEnd, bool lineFeedAdded) {
    AnswerLine line;
    line.text = std::string_view(text, std::size_t(lineEnd - text) + !lineFeedAdded);
    // Comments leave before the search for a status, so a status text inside one has no effect.
    if (*text == 'c') {
        line.kind = AnswerLine::Kind::comment;
        return accept(line);
    }
    line.status = statusOf(text, lineEnd);
    // The line feed belongs to the last token; one the input lacked does not.
    const char* tokensEnd = lineFeedAdded ? lineEnd : lineEnd + 1;
    // Lines that do not begin with 'v' still pass through accept, with the status found in them.
    if (*text != 'v')
        line.kind = AnswerLine::Kind::other;
    else if (currentStage == Stage::beforeHeader)
        readHeader(text + 1, tokensEnd, line);
    else if (currentStage == Stage::valuations)
        readValuation(text + 1, tokensEnd, line);
    else
        readEdge(text + 1, tokensEnd, line);
    return accept(line);
}

// header ::= 'v' nbVariables nbWorlds { ignored }
void AnswerGrammar::readHeader(const char* text, const char* end, AnswerLine& line) {
    line.kind = AnswerLine::Kind::header;
    LineTokens tokens(text, end);
    // A count whose token is missing keeps its initial value; tokens after the second are never
    // looked at.
    for (int32_t& count : line.counts)
        if (std::optional<std::string_view> token = tokens.next())
            count = numberOf(*token);
}

// valuation ::= 'v' { literal }
// Each token is read once: its number, which never reads past a space, then what is left of it.
void AnswerGrammar::readValuation(const char* text, const char* end, AnswerLine& line) {
    line.kind = AnswerLine::Kind::valuation;
    // Worlds are numbered from 0 by their valuation lines, so the count so far is the number of
    // this one.
    line.world = model.nbValuationLines;
    const Valuations::OpenWorld world = model.valuations.beginWorld(std::size_t(end - text) + 1);
    uint32_t largestInRun = 0;
    for (const char* at = text;;) {
        while (at != end && *at == ' ')
            ++at;
        if (at == end)
            break;
        const int32_t literal = NumberReader::read(at, end);
        while (at != end && *at != ' ')
            ++at;
        // Zero names no variable, so it stores nothing.
        if (literal == 0)
            continue;
        const uint32_t variable = Valuations::variableOf(literal);
        model.valuations.set(world, variable, literal < 0);
        // Tracks only variables inside the run: with a run of 10, the literals 4, -7 and 25 give
        // 7.
        if (variable <= world.nbRun)
            largestInRun = std::max(largestInRun, variable);
    }
    model.valuations.endWorld(world, largestInRun);
}

// edge ::= 'v' ignored [ end [ end { ignored } ] ]
void AnswerGrammar::readEdge(const char* text, const char* end, AnswerLine& line) {
    line.kind = AnswerLine::Kind::edge;
    LineTokens tokens(text, end);
    tokens.next();
    if (std::optional<std::string_view> source = tokens.next()) {
        // The first character of the token is dropped before the number is read, so "w3" gives 3.
        edgeEnds.source = uint32_t(numberOf(source->substr(1)));
        edgeEnds.sourceKnown = true;
        if (std::optional<std::string_view> target = tokens.next()) {
            edgeEnds.target = uint32_t(numberOf(target->substr(1)));
            edgeEnds.targetKnown = true;
        }
    }
    line.source = edgeEnds.source;
    line.target = edgeEnds.target;
    line.sourceKnown = edgeEnds.sourceKnown;
    line.targetKnown = edgeEnds.targetKnown;
}

// Needs an observer: the pointer is used without a check for null.
bool AnswerGrammar::observerAccepts(const AnswerLine& line) {
    if (observer->acceptLine(line))
        return true;
    ending = Kripke::Outcome::refused;
    return false;
}

// Both counts must be positive.
bool AnswerGrammar::applyHeader(const int32_t (&counts)[2]) {
    model.declaredVariables = counts[0] > 0 ? uint32_t(counts[0]) : 0;
    model.declaredWorlds = counts[1] > 0 ? uint32_t(counts[1]) : 0;
    if (counts[0] <= 0 || counts[1] <= 0) {
        ending = Kripke::Outcome::noModel;
        return false;
    }
    model.nbVariables = uint32_t(counts[0]);
    model.nbWorlds = uint32_t(counts[1]);
    model.valuations.expectVariables(model.nbVariables);
    currentStage = Stage::valuations;
    return true;
}

// An edge line of a block read apart that keeps an end from the blocks before: join adds it.
void AnswerGrammar::keepOpen(const AnswerLine& line) {
    ++model.nbEdgeLines;
    openEdges.push_back(Ends{line.source, line.target, line.sourceKnown, line.targetKnown});
}

// The edges are finished before the observer hears of the end. Without a refusal, the outcome
// depends only on whether a satisfiable status was seen.
Kripke::Outcome AnswerGrammar::finish(unsigned nbThreads) {
    model.edges.finish(nbThreads);
    if (observer != nullptr && !observer->acceptEnd())
        return *(ending = Kripke::Outcome::refused);
    return satisfiable ? Kripke::Outcome::accepted : Kripke::Outcome::notSatisfiable;
}

Kripke::Outcome AnswerGrammar::endUnreadable(int error) {
    model.readError = error;
    return *(ending = Kripke::Outcome::unreadable);
}

// Merges the next block into this grammar and tells the caller how to go on: whole means to
// continue with the following block, ended that an outcome is set, readOnFromStop that reading
// resumes where the block stopped.
AnswerGrammar::Joined AnswerGrammar::join(AnswerGrammar& block, std::size_t expectedWorlds,
                                          std::size_t expectedEdges) {
    Kripke& part = block.model;
    // Open edges use the ends known before this block, so they must be resolved before edgeEnds is
    // updated below. They go in ahead of the block's other edges because they came first: once
    // both ends are known, no later line can be open.
    for (const Ends& open : block.openEdges) {
        const uint32_t source = open.sourceKnown ? open.source : edgeEnds.source;
        // Edges from a source that is not a world are left out, though their lines still count in
        // nbEdgeLines.
        if (source < model.nbWorlds)
            model.edges.add(source, open.targetKnown ? open.target : edgeEnds.target);
    }
    block.openEdges.clear();
    part.edges.appendTo(model.edges, expectedEdges);
    model.valuations.append(part.valuations, expectedWorlds);
    model.nbValuationLines = part.nbValuationLines;
    model.nbEdgeLines += part.nbEdgeLines;
    // The next block or line then begins with edges.
    if (model.nbValuationLines == model.nbWorlds)
        currentStage = Stage::edges;
    const Ends& given = block.edgeEnds;
    // Each end is carried over on its own: if the block named a source but no target, the earlier
    // target still holds for later lines.
    edgeEnds.source = given.sourceKnown ? given.source : edgeEnds.source;
    edgeEnds.target = given.targetKnown ? given.target : edgeEnds.target;
    satisfiable = satisfiable || block.satisfiable;
    // When the whole has an observer, every block must have one too, since it is dereferenced
    // here.
    if (observer != nullptr && !observer->joinBlock(*block.observer)) {
        ending = Kripke::Outcome::refused;
        return Joined::ended;
    }
    // A line the observer of the block refused, and the observer of the whole does not:
    // nothing of it was applied.
    if (block.ending == Kripke::Outcome::refused)
        return Joined::readOnFromStop;
    // An empty ending means that the block was read to its end.
    ending = block.ending;
    return ending ? Joined::ended : Joined::whole;
}
