#ifndef MODALCHECK_SOLUTIONLINEOBSERVER_H
#define MODALCHECK_SOLUTIONLINEOBSERVER_H

#include <cstddef>
#include <memory>

#include "answer/AnswerLine.h"

// Sees the lines of an answer as the reader reads them, with what the reader made of each, for
// checks and records that the reading itself does not need (a strict check of the format, where
// each world and edge was written). Returning false refuses: the reading ends there.
//
// A long answer is read in blocks on several threads: an observer that can watch them gives an
// observer of its own to each block, which sees the block's lines on the block's thread, and
// then joins what each saw, in input order. One that cannot keeps the reading in one pass.
class SolutionLineObserver {
  public:
    virtual ~SolutionLineObserver() = default;

    // Every line, in order, once read and before what it says takes effect.
    virtual bool acceptLine(const AnswerLine& line) = 0;
    // Or a stretch of usual edge lines at once, in order: how many it accepts from the first,
    // fewer refusing the next one. Each is shown to acceptLine unless an observer reads them
    // faster.
    virtual std::size_t acceptUsualEdges(const AnswerLine::UsualEdges& edges) {
        std::size_t index = 0;
        while (index < edges.count && acceptLine(edges.line(index)))
            ++index;
        return index;
    }
    // The end of the input, when no line was refused and nothing ended the reading before.
    virtual bool acceptEnd() = 0;
    // Whether the lines it sees need their literals (AnswerLine::Literals), which cost a little.
    virtual bool wantsLiterals() const { return false; }

    // For a block of lines after the header: an observer of its lines alone, or nothing when
    // this one cannot watch blocks.
    virtual std::unique_ptr<SolutionLineObserver> observerOfBlock() const { return nullptr; }
    // Adds what an observer it gave saw, the blocks in input order, before the lines after
    // them. The reading of a block ends at the first line its observer refuses: false refuses
    // that line for the whole; true leaves it to this observer, which sees it next, as the
    // reading goes on from there (for a line the block's observer cannot judge alone).
    virtual bool joinBlock(SolutionLineObserver& /* block */) { return true; }
};

#endif
