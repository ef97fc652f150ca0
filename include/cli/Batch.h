#ifndef MODALCHECK_BATCH_H
#define MODALCHECK_BATCH_H

#include <cstdint>
#include <string>
#include <vector>

#include "batch/Manifest.h"
#include "batch/Progress.h"
#include "batch/WorkerPool.h"
#include "cli/CommandLine.h"
#include "cli/VerdictClass.h"
#include "cli/Verifier.h"

class OrderedLines;

// --batch: every pair of problem and answer files that a manifest lists (or the slice that
// --shard takes) is verified as a run of its own with the same options would verify it, in a
// process of its own, --jobs of them at a time. Standard output gets one JSON line per pair,
// in the manifest's order; standard error a summary by class, and a progress line while it
// is a terminal. The status tells whether every pair was checked, not how the answers fared.
class Batch {
  public:
    Batch(const RunOptions& options, const Verifier::Options& environment);
    int run(); // the status the batch ends with

  private:
    const RunOptions options;
    const Verifier::Options environment;
    std::vector<uint64_t> nbOfClass; // lines written, by class
    bool allChecked = true;
    int outputError = 0; // errno of the first failed write of the lines

    int verifyAll(int manifestFd);
    // In the pair's process: the run of its own. In its worker: the line it comes to, and
    // what standard error is to say of it.
    int verifyPair(const std::string& task) const;
    std::string reportPair(const std::string& task, const WorkerPool::Ended& ended) const;
    // The line of an entry that no run verified: a manifest line that names no pair, or a
    // pair whose run gave no verdict. written: what its process wrote on standard error.
    std::string notChecked(const ManifestEntry& entry, VerdictClass verdictClass, int status,
                           const std::string& written, const std::string& why,
                           const WorkerPool::Ended* ended) const;
    bool take(uint64_t slot, const std::string& reply, OrderedLines& lines, Progress& progress);
    bool flushed(); // false once standard output could not take what was written
    int statusFor(VerdictClass verdictClass, int status) const;
    void summarise() const;
};

#endif
