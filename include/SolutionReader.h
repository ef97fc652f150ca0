#ifndef MODALCHECK_SOLUTIONREADER_H
#define MODALCHECK_SOLUTIONREADER_H

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ValuationReader.h"

class Kripke;

// Reads a solver's answer into a model and reports the outcomes that end the reading:
//   comment   ::= 'c' ...                                    skipped whole
//   header    ::= 'v' nbVariables nbWorlds { ignored }       the first value line
//   valuation ::= 'v' { literal }                            the next nbWorlds value lines
//   edge      ::= 'v' ignored [ source [ target { ignored } ] ]   every later value line
// Any line but a comment may carry "s SATISFIABLE" or "s UNSATISFIABLE", anywhere in it; other
// lines count for nothing else. Tokens are separated by spaces only. The input comes in runs
// of whole lines, and the usual lines (valuations, edges " r wSOURCE wTARGET", comments) are
// read straight from them; every other line takes the general reading.
class SolutionReader {
  public:
    // blockBytes: how much of the input is read at a time, at first (tests vary it).
    explicit SolutionReader(Kripke& model, std::size_t blockBytes = defaultBlockBytes)
        : model(model), blockBytes(blockBytes) {}

    // What Kripke::parseSolutionFile gives: nothing when the solution is accepted, otherwise
    // the status the run ends with, the outcome having been reported and noted in the model.
    std::optional<int> read(int fd);

  private:
    static constexpr std::size_t defaultBlockBytes = std::size_t(256) << 10;

    enum class Stage { beforeHeader, valuations, edges };

    Kripke& model;
    std::size_t blockBytes;
    Stage stage = Stage::beforeHeader;
    bool satisfiable = false;
    std::optional<int> ending; // set by the line that ends the reading
    uint32_t edgeSource = 0;   // kept from one edge line to the next
    uint32_t edgeTarget = 0;
    ValuationReader valuationReader;
    const char* addedLineFeed = nullptr; // in the current run, the one the input lacked

    bool readLine(const char* text, const char* lineEnd);
    bool readUsualEdge(const char* text);
    bool noteStatus(const char* text, const char* lineEnd);
    bool readHeader(const char* text, const char* end);
    void readEdge(const char* text, const char* end);
    void addEdge();
};

#endif
