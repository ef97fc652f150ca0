/*
 * Reads a run of whole lines into a grammar, with quick ways for usual edge lines and valuation
 * lines; the grammar's own readLine takes the rest. readRun chooses an instance of readLines once
 * for the run, so the loop need not ask again for each line whether it is observed. The stage is
 * asked of the grammar as the loop goes on, since the lines read may change it. A line that ends
 * the reading is handed to stopAt by its start, and BlockReading can read on from stopLine().
 */
#include "answer/FastLines.h"

#include <cstring>

#include "answer/AnswerGrammar.h"
#include "answer/LongValuationLine.h"
#include "answer/SpareThreads.h"
#include "answer/UsualEdgeLine.h"

bool FastLines::readRun(AnswerGrammar& grammar, const char* text, const char* runEnd,
                        bool lastLineFeedAdded) {
    // Null unless the last feed was added, so that no line end then equals it.
    addedLineFeed = lastLineFeedAdded ? runEnd - 1 : nullptr;
    stoppedAt = nullptr;
    // Literals are gathered for an observer alone, so wantsLiterals() matters only past this test.
    if (!grammar.observed())
        return readLines<false, false>(grammar, text, runEnd);
    if (grammar.wantsLiterals())
        return readLines<true, true>(grammar, text, runEnd);
    return readLines<true, false>(grammar, text, runEnd);
}

template <bool observed, bool withLiterals>
bool FastLines::readLines(AnswerGrammar& grammar, const char* text, const char* runEnd) {
    UsualEdgeLine edge;
    for (const char* lineStart = text; lineStart < runEnd;) {
        // A usual edge line ends where its reading finds its line feed, inside the run, which
        // ends with one: such lines need no search for their ends.
        if (grammar.stage() == AnswerGrammar::Stage::edges && observed) {
            if (!readUsualEdgesWatched(grammar, lineStart, runEnd))
                return false;
            if (lineStart == runEnd)
                return true;
        } else if (grammar.stage() == AnswerGrammar::Stage::edges) {
            // Reading the byte needs lineStart before runEnd: the outer loop checks it first, then
            // the return below after each edge. A line that edge.read refuses stays at lineStart
            // and goes through readLine.
            while (*lineStart == 'v') {
                const char* feed = edge.read(lineStart);
                if (feed == nullptr)
                    break;
                grammar.ends() = AnswerGrammar::Ends{edge.source, edge.target, true, true};
                grammar.applyEdge(edge.source, edge.target);
                lineStart = feed + 1;
                if (lineStart == runEnd)
                    return true;
            }
        }
        // The result is used unchecked: a run must end with a line feed.
        const char* lineEnd = static_cast<const char*>(
            std::memchr(lineStart, '\n', std::size_t(runEnd - lineStart)));
        if (*lineStart == 'v' && grammar.stage() == AnswerGrammar::Stage::valuations) {
            if (!readValuation<observed, withLiterals>(grammar, lineStart, lineEnd))
                return stopAt(lineStart);
        } else if (observed || *lineStart != 'c') { // no one sees a comment pass
            if (!grammar.readLine(lineStart, lineEnd, lineEnd == addedLineFeed))
                return stopAt(lineStart);
        }
        lineStart = lineEnd + 1;
    }
    return true;
}

// The usual edge lines from lineStart on, a stretch at a time, which the observer sees at once;
// lineStart is left on the first other line, or the run's end. False when one ends the reading.
bool FastLines::readUsualEdgesWatched(AnswerGrammar& grammar, const char*& lineStart,
                                      const char* runEnd) {
    UsualEdgeLine edge;
    for (;;) {
        std::size_t count = 0;
        while (count < stretchEdges && lineStart != runEnd && *lineStart == 'v') {
            const char* feed = edge.read(lineStart);
            if (feed == nullptr)
                break;
            edges[count] = {edge.source, edge.target, uint32_t(edge.targetToken - lineStart)};
            edgeLines[count++] = lineStart;
            lineStart = feed + 1;
        }
        // Reached with nothing gathered when the previous stretch was full and no usual edge line
        // follows it.
        if (count == 0)
            return true;
        grammar.ends() = AnswerGrammar::Ends{edges[count - 1].source, edges[count - 1].target,
                                             true, true};
        // One entry more than the edges, so that line i ends where edgeLines[i + 1] begins: after
        // 3 lines, edgeLines[3] is the start of what follows. The array needs stretchEdges + 1
        // places.
        edgeLines[count] = lineStart;
        const AnswerLine::UsualEdges stretch{edges, edgeLines, count,
                                             addedLineFeed != nullptr &&
                                                 addedLineFeed == lineStart - 1};
        const std::size_t accepted = grammar.acceptUsualEdges(stretch);
        // The count accepted is also the index of the line that ended the reading: 2 accepted of 5
        // stops at edgeLines[2], the third line.
        if (accepted < count)
            return stopAt(edgeLines[accepted]);
        // A stretch cut short has met another kind of line or the run's end; a full one may have
        // more edges after it.
        if (count < stretchEdges)
            return true;
    }
}

// The values go into the grammar's valuations while the line is read, before the grammar applies
// or accepts it.
template <bool observed, bool withLiterals>
bool FastLines::readValuation(AnswerGrammar& grammar, const char* text, const char* lineEnd) {
    Valuations& valuations = grammar.valuations();
    AnswerLine::Literals literals;
    AnswerLine::Literals* const wanted = withLiterals ? &literals : nullptr;
    bool mayHoldStatus;
    if (spareThreads != nullptr &&
        std::size_t(lineEnd - text) >= LongValuationLine::minimalBytes) {
        const SpareThreads::Lease taken(*spareThreads);
        // With no thread to lease, a long line is read here like a short one. Both readings start
        // past the 'v'.
        mayHoldStatus =
            taken.size() > 0
                ? LongValuationLine::read(text + 1, lineEnd, valuations, taken.size(), wanted)
                : valuationReader.readLine<withLiterals>(text + 1, lineEnd, valuations, wanted);
    } else {
        mayHoldStatus =
            valuationReader.readLine<withLiterals>(text + 1, lineEnd, valuations, wanted);
    }
    // The line is searched for a status only when reading its values left that possible.
    const AnswerLine::Status status =
        mayHoldStatus ? AnswerGrammar::statusOf(text, lineEnd) : AnswerLine::Status::none;
    if (!observed) {
        grammar.applyValuation();
        return grammar.applyStatus(status);
    }
    AnswerLine line;
    line.kind = AnswerLine::Kind::valuation;
    // Worlds count from 0: after 3 valuation lines, this one is world 3.
    line.world = grammar.modelSoFar().nbValuationLines;
    line.status = status;
    if (withLiterals) {
        line.literals = literals;
        // Literals in order number as many as the variables; otherwise the count is asked of the
        // last world stored.
        line.literals.nbVariables =
            literals.inOrder ? literals.nbLiterals
                             : valuations.nbValuesOf(valuations.nbStoredWorlds() - 1);
        line.literalsKnown = true;
    }
    // The text takes in its line feed, except one that was added: "v 1 0" gives 6 bytes with its
    // own feed and 5 with an added one.
    line.text = std::string_view(text, std::size_t(lineEnd - text) + (lineEnd != addedLineFeed));
    return grammar.accept(line);
}
