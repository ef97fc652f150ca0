#ifndef MODALCHECK_SOLUTIONREADER_H
#define MODALCHECK_SOLUTIONREADER_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "support/GrowingArray.h"
#include "answer/ValuationReader.h"

class IdleProcessors;
class InputDescriptor;
class Kripke;
class SpareThreads;

// Reads a solver's answer into a model and notes in it the outcome that ends the reading; it
// prints nothing:
//   comment   ::= 'c' ...                                    skipped whole
//   header    ::= 'v' nbVariables nbWorlds { ignored }       the first value line
//   valuation ::= 'v' { literal }                            the next nbWorlds value lines
//   edge      ::= 'v' ignored [ source [ target { ignored } ] ]   every later value line
// Any line but a comment may carry "s SATISFIABLE" or "s UNSATISFIABLE", anywhere in it; other
// lines count for nothing else. Tokens are separated by spaces only. The input comes in runs
// of whole lines, and the usual lines (valuations, edges " r wSOURCE wTARGET", comments) are
// read straight from them; every other line takes the general reading.
//
// A long answer is read on several threads once the header is known: the main thread cuts the
// rest into blocks of whole lines (of a regular file, into ranges whose lines the threads read
// themselves); other threads read the blocks apart, each first counting its
// value lines and passing the count on, so that every block knows which of its lines are
// valuations and which are edges; and the main thread joins their worlds and edges in input
// order, as one pass would have stored them. A block's first edge lines may leave ends to the
// block before, which the join fills.
class SolutionReader {
  public:
    // How a long answer is read on several threads.
    struct Parallel {
        unsigned nbWorkers = 0;     // threads besides the main one; none: one pass
        uint64_t fromBytes = 0;     // the input read in one pass before the threads start
        std::size_t blockBytes = 0; // what each of them reads at a time
        // At most nbWorkers, one fewer than the processors the run may use that are idle when
        // the reading starts: counted while the answer is read in one pass.
        bool fitToMachine = false;

        static Parallel ofMachine();
    };

    static constexpr std::size_t defaultBlockBytes = std::size_t(256) << 10;

    // blockBytes: how much of the input is read at a time, at first (tests vary it).
    explicit SolutionReader(Kripke& model, std::size_t blockBytes = defaultBlockBytes,
                            Parallel parallel = Parallel::ofMachine());
    ~SolutionReader();

    // Nothing when the solution is accepted; otherwise the status the run ends with, the
    // outcome noted in the model for Kripke::parseSolutionFile to report.
    std::optional<int> read(int fd);
    std::optional<int> read(InputDescriptor& input);

  private:
    enum class Stage { beforeHeader, valuations, edges };

    struct Block;
    struct Spare;
    // An edge line of a block read apart that left an end to the blocks before.
    struct OpenEdge {
        uint32_t source;
        uint32_t target;
        bool sourceSet;
        bool targetSet;
    };

    Kripke& model;
    std::size_t blockBytes;
    Parallel parallel;
    Stage stage = Stage::beforeHeader;
    bool readOnThreads = false; // a long answer: its edges are grouped on threads too
    bool satisfiable = false;
    std::optional<int> ending; // set by the line that ends the reading
    uint32_t edgeSource = 0;   // kept from one edge line to the next
    uint32_t edgeTarget = 0;
    bool sourceSet = true; // false in a block read apart, until one of its lines sets it
    bool targetSet = true;
    std::vector<OpenEdge> openEdges;
    ValuationReader valuationReader;
    const char* addedLineFeed = nullptr; // in the current run, the one the input lacked
    // In the current run, the first 's' from where it was last sought on (nullptr before
    // that), or its end when there is none: a status text begins with one.
    const char* nextS = nullptr;
    const char* currentRunEnd = nullptr;
    // The threads a valuation line too long for one may take while it is read, shared by the
    // readers of the blocks; made when first needed.
    std::shared_ptr<SpareThreads> spareThreads;
    std::unique_ptr<IdleProcessors> idleProcessors; // counted when the threads may be fitted
    uint64_t fileEnd = 0;   // of the lines of a regular file joined so far
    bool fileEnded = false; // a block of the file reached its end
    // The size of a regular file when it was cut (0 for other input), and about where its
    // edges begin: the model's arrays are given room for what the rest likely holds.
    uint64_t fileSize = 0;
    uint64_t edgesFrom = 0;

    std::optional<int> finish();
    std::optional<int> endUnreadable(const InputDescriptor& descriptor);
    // Whether the threads are fitted to the idle processors; waiting: once they are counted.
    bool fitToMachine(bool waiting = false);
    bool readLongValuation(const char* text, const char* lineEnd);
    bool readRun(const char* text, const char* runEnd);
    bool readInBlocks(InputDescriptor& descriptor, std::string_view first);
    static void readApart(Block& block, InputDescriptor& descriptor, uint32_t nbVariables,
                          uint32_t nbWorlds, const std::shared_ptr<SpareThreads>& spareThreads);
    bool joinFirst(std::deque<Block>& blocks, std::vector<Spare>& spare,
                   const InputDescriptor& descriptor);
    void endUnsatisfiable();
    bool readLine(const char* text, const char* lineEnd);
    bool holdsS(const char* text, const char* lineEnd);
    const char* readUsualEdge(const char* text);
    bool noteStatus(const char* text, const char* lineEnd);
    bool readHeader(const char* text, const char* end);
    void readEdge(const char* text, const char* end);
    void addEdge();
    void addWholeEdge(uint32_t source, uint32_t target);
};

#endif
