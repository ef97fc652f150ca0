#ifndef MODALCHECK_SOLUTIONREADER_H
#define MODALCHECK_SOLUTIONREADER_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Kripke.h"
#include "answer/ReaderKernel.h"

class InputDescriptor;

// Reads an answer into a model, which the observer set in it (if any) watches line by line,
// and gives the outcome that ended the reading; it prints nothing. Both kernels read by the one
// grammar (AnswerGrammar) and give the same model and the same lines to the observer:
//   plain  the reference: one line at a time, tokens split at spaces, every number by the
//          number rule (PlainReader);
//   fast   the usual lines read at once, and a long answer read on several threads
//          (FastReader).
class SolutionReader {
  public:
    // How the fast kernel reads a long answer on several threads.
    struct Parallel {
        unsigned nbWorkers = 0;     // threads besides the main one; none: one pass
        uint64_t fromBytes = 0;     // the input read in one pass before the threads start
        std::size_t blockBytes = 0; // what each of them reads at a time
        // At most nbWorkers, one fewer than the processors the run may use that are idle when
        // the reading starts: counted while the answer is read in one pass.
        bool fitToMachine = false;

        static Parallel ofMachine();
    };

    struct Settings {
        ReaderKernel kernel = ReaderKernel::fast;
        std::size_t blockBytes = std::size_t(256) << 10; // read at a time, at first
        Parallel parallel = Parallel::ofMachine();
    };

    static std::unique_ptr<SolutionReader> make(Kripke& model, const Settings& settings);

    virtual ~SolutionReader() = default;

    // Reads the whole answer into the model: accepted, or the outcome that ended the reading.
    virtual Kripke::Outcome read(InputDescriptor& input) = 0;
};

#endif
