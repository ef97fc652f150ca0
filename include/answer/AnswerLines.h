#ifndef MODALCHECK_ANSWERLINES_H
#define MODALCHECK_ANSWERLINES_H

#include <cstdint>
#include <memory>
#include <vector>

#include "answer/SolutionLineObserver.h"
#include "support/GrowingArray.h"

// The line numbers of the answer (from 1) that gave each world its valuation and each edge,
// as the reader tells them apart. It never refuses a line. Lines of one kind mostly follow one
// another, so it keeps where each run of them begins, and the source of every edge: four bytes
// an edge, in the arrays the blocks of a long answer filled, and little else however long the
// answer.
class AnswerLines : public SolutionLineObserver {
  public:
    bool acceptLine(const AnswerLine& line) override;
    std::size_t acceptUsualEdges(const AnswerLine::UsualEdges& edges) override;
    bool acceptEnd() override { return true; }
    std::unique_ptr<SolutionLineObserver> observerOfBlock() const override;
    bool joinBlock(SolutionLineObserver& block) override;

    uint64_t headerLine() const { return header; } // 0: no header
    uint32_t nbDeclaredVariables() const { return nbVariables; }
    // 0 when the world got no valuation line
    uint64_t valuationLine(uint32_t world) const;
    // The line of the edge that gave `world` its successor number `index` (from 0, in the
    // order of the edge lines); 0 when there is none.
    uint64_t edgeLine(uint32_t world, uint32_t index) const;

  private:
    // Items (worlds, or edges from worlds of the model) numbered from first on, each on the
    // line after the one before, from line on.
    struct Run {
        uint64_t first;
        uint64_t line;
    };
    uint64_t nbLines = 0;
    uint64_t header = 0;
    uint32_t nbVariables = 0;
    uint32_t nbWorlds = 0;
    uint64_t nbValuations = 0; // worlds with a valuation line so far
    std::vector<Run> valuationRuns;
    // The sources of the edges from worlds of the model, in order: chunk i holds those from
    // edge chunkFirst[i] on.
    std::vector<GrowingArray<uint32_t>> sources;
    std::vector<uint64_t> chunkFirst;
    uint64_t nbEdges = 0;
    // Whether no source is below the one before, as in a tree listed in order: the edges of a
    // world are then found by halving, with no index.
    bool sourcesRising = true;
    uint32_t firstSource = 0;
    uint32_t lastSource = 0;
    std::vector<Run> edgeRuns;
    uint32_t source = 0;           // of the last edge line that gave one
    bool sourceKnown = true;       // false in a block, until one of its lines gives it
    std::vector<uint64_t> openLines; // a block's edge lines before the first that gives one
    // Built at the first question about edges: the edges by source, in order within a source,
    // edge firstOfSource[w] being the first from world w.
    mutable std::vector<uint64_t> edgesBySource;
    mutable std::vector<uint64_t> firstOfSource; // or, for many worlds, the source of each
    mutable std::vector<uint32_t> sourcesInIndex;
    mutable bool indexed = false;

    void index() const;
    uint32_t sourceOf(uint64_t edge) const;

    void noteEdge(uint32_t edgeSource, uint64_t line);
    void noteEdges(const AnswerLine::UsualEdges::Edge* edges, std::size_t count, uint64_t line);
    static void extend(std::vector<Run>& runs, uint64_t item, uint64_t line);
    static uint64_t lineOf(const std::vector<Run>& runs, uint64_t item);
};

#endif
