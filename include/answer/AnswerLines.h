#ifndef MODALCHECK_ANSWERLINES_H
#define MODALCHECK_ANSWERLINES_H

#include <cstdint>
#include <string_view>
#include <vector>

#include "answer/SolutionLineObserver.h"

// The line numbers of the answer (from 1) that gave each world its valuation and each edge,
// told apart as the reader tells them: after the comments ('c'), the first 'v' line is the
// header, the next nbWorlds 'v' lines are the valuations of worlds 0, 1, ..., and every later
// 'v' line is an edge. It never refuses a line.
class AnswerLines : public SolutionLineObserver {
  public:
    bool acceptLine(std::string_view line) override;
    bool acceptEnd() override { return true; }

    uint64_t headerLine() const { return header; } // 0: no header
    uint32_t nbDeclaredVariables() const { return nbVariables; }
    // 0 when the world got no valuation line
    uint64_t valuationLine(uint32_t world) const;
    // The line of the edge that gave `world` its successor number `index` (from 0, in the
    // order of the edge lines); 0 when there is none.
    uint64_t edgeLine(uint32_t world, uint32_t index) const;

  private:
    struct Edge {
        uint32_t source;
        uint64_t line;
    };
    uint64_t nbLines = 0;
    uint64_t header = 0;
    uint32_t nbVariables = 0;
    uint32_t nbWorlds = 0;
    std::vector<uint64_t> valuationLines;
    std::vector<Edge> edges; // the edges from worlds of the model, in order
    uint32_t source = 0;     // an edge line without its source keeps the last one
    mutable std::vector<uint64_t> firstEdgeOf; // built at the first question: edges by source
    mutable std::vector<uint64_t> edgesBySource;

    void readHeader(std::string_view text);
    void readEdge(std::string_view text);
};

#endif
