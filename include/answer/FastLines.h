#ifndef MODALCHECK_FASTLINES_H
#define MODALCHECK_FASTLINES_H

#include "answer/ValuationReader.h"

class AnswerGrammar;
class SpareThreads;

// The fast kernel's reading of runs of whole lines, on one thread, by the grammar given: the
// usual edge line read at once (UsualEdgeLine), valuation lines by ValuationReader, and one of
// LongValuationLine::minimalBytes or more on the threads spare then, if any; comments passed
// over, and every other line by the grammar's general reading. Each thread that reads keeps
// one: it remembers the text that valuation lines are compared with.
class FastLines {
  public:
    // Threads a long valuation line may take while it is read; none: it is read alone.
    SpareThreads* spareThreads = nullptr;

    // Reads the lines from text to runEnd, which ends with a line feed, followed by readable
    // bytes; lastLineFeedAdded: the input lacked that line feed. False when a line ends the
    // reading.
    bool readRun(AnswerGrammar& grammar, const char* text, const char* runEnd,
                 bool lastLineFeedAdded);
    // The line that ended the last reading, if one did.
    const char* stopLine() const { return stoppedAt; }

  private:
    static constexpr std::size_t stretchEdges = 256; // usual edge lines shown at once

    ValuationReader valuationReader;
    AnswerLine::UsualEdges::Edge edges[stretchEdges];
    const char* edgeLines[stretchEdges + 1];
    const char* addedLineFeed = nullptr; // in the current run, the one the input lacked
    const char* stoppedAt = nullptr;

    template <bool observed, bool withLiterals>
    bool readLines(AnswerGrammar& grammar, const char* text, const char* runEnd);
    template <bool observed, bool withLiterals>
    bool readValuation(AnswerGrammar& grammar, const char* text, const char* lineEnd);
    bool readUsualEdgesWatched(AnswerGrammar& grammar, const char*& lineStart,
                               const char* runEnd);
    bool stopAt(const char* line) {
        stoppedAt = line;
        return false;
    }
};

#endif
