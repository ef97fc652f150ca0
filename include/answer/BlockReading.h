#ifndef MODALCHECK_BLOCKREADING_H
#define MODALCHECK_BLOCKREADING_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "answer/LineBlocks.h"
#include "answer/SolutionReader.h"

class AnswerGrammar;
class FastLines;
class InputDescriptor;
class Kripke;
class SpareThreads;

// The rest of a long answer read on several threads once its header is known, the fast
// kernel's mode for answers of 1 MiB and more: this thread cuts the rest into blocks of whole
// lines (of a regular file, into ranges whose lines the threads read themselves with pread);
// other threads read the blocks apart, each into a model and a grammar of its own, first
// counting its value lines and passing the count on, so that every block knows which of its
// lines are valuations and which are edges, and an observer of its own sees its lines; and this
// thread joins their worlds, edges and observers in input order, as one pass would have read
// them. Only the blocks that fit in flight are held at once, so memory stays bounded.
class BlockReading {
  public:
    // wholeLines reads on, for the whole, from a line that the observer of a block could not
    // judge.
    BlockReading(AnswerGrammar& whole, FastLines& wholeLines, InputDescriptor& input,
                 const SolutionReader::Parallel& parallel,
                 std::shared_ptr<SpareThreads> spareThreads);
    ~BlockReading();
    BlockReading(const BlockReading&) = delete;
    BlockReading& operator=(const BlockReading&) = delete;

    // Reads the rest of the input, which begins with the bytes of first (the start of a line
    // not finished); false when a line ended the reading, or a read failed (the grammar tells).
    bool read(std::string_view first);

  private:
    struct Block;
    struct Spare;

    AnswerGrammar& whole;
    FastLines& wholeLines;
    InputDescriptor& input;
    SolutionReader::Parallel parallel;
    std::shared_ptr<SpareThreads> spareThreads;
    std::deque<Block> blocks; // in flight, in input order
    // What the blocks joined leave, for the next ones: reusing memory spares the threads the
    // cost of handing it back to the system and faulting it in again.
    std::vector<Spare> spare;
    uint64_t fileEnd = 0;   // of the lines of a regular file joined so far
    bool fileEnded = false; // a block of the file reached its end
    // The size of a regular file when it was cut (0 for other input), and about where its
    // edges begin: the model's arrays are given room for what the rest likely holds.
    uint64_t fileSize = 0;
    uint64_t edgesFrom = 0;

    void start(Block& block);
    static void readApart(Block& block, InputDescriptor& input, SpareThreads* spareThreads,
                          uint32_t nbVariables, uint32_t nbWorlds);
    bool joinFirst();
};

#endif
