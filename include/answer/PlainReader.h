#ifndef MODALCHECK_PLAINREADER_H
#define MODALCHECK_PLAINREADER_H

#include "answer/SolutionReader.h"

// The plain kernel, the reference reading that the fast one is held to: the answer read in
// blocks, and each line by the grammar's general reading, one after another.
class PlainReader : public SolutionReader {
  public:
    PlainReader(Kripke& model, std::size_t blockBytes) : model(model), blockBytes(blockBytes) {}

    Kripke::Outcome read(InputDescriptor& input) override;

  private:
    Kripke& model;
    std::size_t blockBytes;
};

#endif
