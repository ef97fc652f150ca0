#ifndef MODALCHECK_FASTREADER_H
#define MODALCHECK_FASTREADER_H

#include <memory>

#include "answer/SolutionReader.h"

class IdleProcessors;

// The fast kernel: the answer read in one pass by FastLines until its header is known, then,
// when it is long (1 MiB, at once from a regular file of that size), on several threads by
// BlockReading, unless the observer cannot watch blocks. Its threads fit the run: at most as
// many as the processors it may use that are idle, counted while the one pass goes on.
class FastReader : public SolutionReader {
  public:
    FastReader(Kripke& model, std::size_t blockBytes, Parallel parallel);
    ~FastReader() override;

    Kripke::Outcome read(InputDescriptor& input) override;

  private:
    Kripke& model;
    std::size_t blockBytes;
    Parallel parallel;
    std::unique_ptr<IdleProcessors> idleProcessors; // while the threads are to be fitted

    bool fitToMachine();
};

#endif
