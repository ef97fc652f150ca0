/*
 * Verifies the pairs of problem and answer files a manifest lists, in worker processes, and prints
 * one JSON line per pair or defective manifest line. The parent numbers its entries with slots,
 * hands tasks to idle workers and passes the replies to OrderedLines under those slots. verifyPair
 * does the checking, and reportPair turns the way a pair's process ended into a reply. Tasks and
 * replies are plain strings split by NUL bytes, so both ends must agree on their layout. The
 * parent alone keeps the counts per class and the first output error, which decide the summary and
 * the final status.
 */
#include "cli/Batch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include <nlohmann/json.hpp>

#include "batch/OrderedLines.h"
#include "cli/JsonRenderer.h"
#include "cli/JsonText.h"
#include "cli/Verdict.h"
#include "support/IdleProcessors.h"

using nlohmann::ordered_json;

namespace {

// The statuses a batch ends with, with --status or without.
constexpr int everyPairChecked = 0;
constexpr int somePairNotChecked = 1;
constexpr int manifestUnreadable = 2;
constexpr int unreadableLineStatus = 64; // without --status, as a wrong option
// Also used when no worker could be made, and for a pair whose process did not start.
constexpr int outOfMemoryStatus = 4;
constexpr int unwrittenStatus = 5;

// Past its run limit, a pair's process that has not ended of itself is killed after this.
constexpr double graceSeconds = 5;

// A pair as a worker's task: its manifest line and its two names, which hold no NUL byte,
// apart by one.
std::string taskOf(const ManifestEntry& pair) {
    return std::to_string(pair.line) + '\0' + pair.problem + '\0' + pair.answer;
}

// The inverse of taskOf, which must have made the task: both NUL bytes have to be there. For
// "7\0a\0b", first is 1 and second is 3, so the problem is the one byte from 2 and the answer all
// from 4.
ManifestEntry pairOf(const std::string& task) {
    const std::size_t first = task.find('\0');
    const std::size_t second = task.find('\0', first + 1);
    ManifestEntry pair;
    pair.line = std::stoull(task.substr(0, first));
    pair.problem = task.substr(first + 1, second - first - 1);
    pair.answer = task.substr(second + 1);
    return pair;
}

// Appends until end of file. On false, errno is still that of the failed read, for the caller's
// message.
bool readWhole(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        // A signal that came before any byte was read is no failure; the read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        text.append(buffer, std::size_t(got));
    }
}

// Why a pair's run gave no verdict.
std::string describe(const WorkerPool::Ended& ended, unsigned runLimitSeconds) {
    // The order of the tests matters: waitStatus means something only for a process that started,
    // and a run killed for its time is to be explained by the limit, not by a signal number.
    if (!ended.started)
        return "no process could verify it: " + ended.err;
    if (ended.killed)
        return "the run outlived its run limit of " + std::to_string(runLimitSeconds) +
               " s and was killed";
    if (WIFSIGNALED(ended.waitStatus))
        return "the run was killed by signal " + std::to_string(WTERMSIG(ended.waitStatus)) + " (" +
               strsignal(WTERMSIG(ended.waitStatus)) + ")";
    return "the run ended with status " + std::to_string(WEXITSTATUS(ended.waitStatus)) +
           " and no verdict";
}

// The status the run ended with, as a shell tells it.
int statusOfEnd(const WorkerPool::Ended& ended) {
    if (!ended.started)
        return outOfMemoryStatus;
    // Signal 9 gives 137, for instance.
    if (WIFSIGNALED(ended.waitStatus))
        return 128 + WTERMSIG(ended.waitStatus);
    return WEXITSTATUS(ended.waitStatus);
}

// A reply of a worker: what standard error is to say, then the line.
std::string replyOf(const std::string& note, const std::string& line) {
    return note + '\0' + line;
}

// The class a line names first: {"class":"NAME",...
int classOfLine(const std::string& line) {
    // Relies on "class" being the first key, without spaces, as ordered_json keeps the order of
    // insertion. The opening is 10 bytes long, so the name runs from byte 10 to the next quote. A
    // name that matches no class counts as crashed.
    const std::string opening = "{\"class\":\"";
    const std::size_t end = line.find('"', opening.size());
    const std::string name = line.substr(opening.size(), end - opening.size());
    for (int i = 0; i < nbVerdictClasses; ++i)
        if (name == nameOf(VerdictClass(i)))
            return i;
    return int(VerdictClass::crashed);
}

} // namespace

Batch::Batch(const RunOptions& options, const Verifier::Options& environment)
    : options(options), environment(environment), nbOfClass(nbVerdictClasses, 0) {}

// With --status the class decides; otherwise the caller's own status stands.
int Batch::statusFor(VerdictClass verdictClass, int status) const {
    return options.exitStatusTellsVerdict ? statusOf(verdictClass) : status;
}

int Batch::run() {
    // Named once here for the whole batch; verifyPair clears them from the options of its pair.
    CommandLine::nameExtraOperands(options);
    const bool fromStandardInput = options.manifestPath == "-";
    const int fd = fromStandardInput ? 0 : open(options.manifestPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "modalcheck: cannot open the manifest %s: %s\n",
                     options.manifestPath.c_str(), std::strerror(errno));
        return manifestUnreadable;
    }
    int status = everyPairChecked;
    try {
        status = verifyAll(fd);
    } catch (const std::bad_alloc&) {
        std::fputs("modalcheck: out of memory while running the batch\n", stderr);
        status = statusFor(VerdictClass::resourceError, outOfMemoryStatus);
    }
    // Descriptor 0 was not opened here, so it is left open.
    if (!fromStandardInput)
        close(fd);
    return status;
}

int Batch::verifyAll(int manifestFd) {
    // The workers are made before the manifest is read, so that they and the pairs' processes
    // forked from them hold none of it.
    const double killAfter =
        options.runLimitSeconds != 0 ? options.runLimitSeconds + graceSeconds : 0;
    // Zero jobs means one worker for each processor the process may use. A run limit of 10 s makes
    // killAfter 15, while 0 stays 0 instead of becoming the bare grace. The workers are forked, so
    // what they change in this object does not reach the parent; results come back only as reply
    // strings.
    WorkerPool pool(
        options.jobs != 0 ? options.jobs : unsigned(IdleProcessors::allowedProcessors().size()),
        [this](const std::string& task) { return verifyPair(task); },
        [this](const std::string& task, const WorkerPool::Ended& ended) {
            return reportPair(task, ended);
        },
        killAfter);
    if (!pool.start()) {
        std::fprintf(stderr, "modalcheck: no worker process could be made: %s\n",
                     std::strerror(errno));
        return statusFor(VerdictClass::resourceError, outOfMemoryStatus);
    }
    std::string text;
    if (!readWhole(manifestFd, text)) {
        std::fprintf(stderr, "modalcheck: cannot read the manifest %s: %s\n",
                     options.manifestPath.c_str(), std::strerror(errno));
        return manifestUnreadable;
    }
    Manifest manifest(std::move(text));
    const Shard& shard = options.shard;
    // The size of this shard, whose index counts from 1. With 10 entries and 3 shards, indexes 1,
    // 2 and 3 give 12/3 = 4, 11/3 = 3 and 10/3 = 3, together 10. Adding the count before
    // subtracting the index keeps the unsigned sum from wrapping when there are no entries.
    const uint64_t nbPairs = (manifest.nbEntries() + shard.count - shard.index) / shard.count;
    Progress progress(nbPairs, isatty(2) == 1);
    OrderedLines lines(stdout);
    // position counts every entry read, nbSlots only those this shard holds. Slots thus have no
    // gaps: held positions 1, 4 and 7 become slots 0, 1 and 2.
    uint64_t position = 0, nbSlots = 0;
    bool written = true;
    ManifestEntry entry;
    bool more = manifest.next(entry);
    // Goes on after the last entry until no task is out. The inner loop stops when all workers are
    // busy, to wait for one; with no worker idle and no task out there is nothing to wait for, so
    // it runs through the remaining entries itself.
    while (written && (more || pool.hasTaskOut())) {
        // Lines that name no pair are written in their turn; pairs go to idle workers, or,
        // should every worker have ended, are not checked.
        while (written && more && (pool.hasIdleWorker() || !pool.hasTaskOut())) {
            if (shard.holds(position++)) {
                const uint64_t slot = nbSlots++;
                // A defective line takes a slot like a pair, so its report keeps its place among
                // the others.
                if (!entry.defect.empty()) {
                    const std::string reply =
                        notChecked(entry, VerdictClass::manifestError, unreadableLineStatus, "",
                                   entry.defect, nullptr);
                    written = take(slot, reply, lines, progress);
                } else if (pool.hasIdleWorker()) {
                    pool.give(slot, taskOf(entry));
                } else {
                    // Made up as a process that did not start, so that reportPair writes the same
                    // kind of line as for a real failure and take marks the batch as not fully
                    // checked.
                    WorkerPool::Ended notStarted;
                    notStarted.started = false;
                    notStarted.err = "no worker is left";
                    written = take(slot, reportPair(taskOf(entry), notStarted), lines, progress);
                }
            }
            more = manifest.next(entry);
        }
        if (pool.hasTaskOut()) {
            // What is written waits for nothing while the workers are waited for.
            written = written && flushed();
            // While progress is shown the wait is bounded, so that the update below also runs when
            // no pair has finished; the result is then empty and nothing is taken.
            const std::optional<WorkerPool::Finished> finished =
                pool.wait(progress.shown() ? Progress::intervalMilliseconds : -1);
            if (finished)
                written = written && take(finished->id, finished->reply, lines, progress);
        }
        progress.update(lines.nbWritten());
    }
    // After an earlier failure this flush is skipped, and outputError keeps the first cause.
    written = written && flushed();
    progress.clear();
    if (!written) {
        std::fprintf(stderr, "modalcheck: the output could not be written: %s\n",
                     std::strerror(outputError != 0 ? outputError : EIO));
        return statusFor(VerdictClass::resourceError, unwrittenStatus);
    }
    summarise();
    return allChecked ? everyPairChecked : somePairNotChecked;
}

// A worker's reply, or a manifest line's: its note goes to standard error, its line waits for
// its turn.
bool Batch::take(uint64_t slot, const std::string& reply, OrderedLines& lines, Progress& progress) {
    // The first NUL ends the note; at position 0 the note is empty and standard error stays
    // untouched.
    const std::size_t split = reply.find('\0');
    if (split != 0) {
        // The progress display shares standard error, so it is removed before the note is written.
        progress.clear();
        std::fwrite(reply.data(), 1, split, stderr);
    }
    const std::string line = reply.substr(split + 1);
    const int verdictClass = classOfLine(line);
    ++nbOfClass[std::size_t(verdictClass)];
    // Only these two classes mean that a pair went unchecked. A wrong answer that was found to be
    // wrong still counts as checked.
    if (verdictClass == int(VerdictClass::crashed) ||
        verdictClass == int(VerdictClass::manifestError))
        allChecked = false;
    if (lines.put(slot, line))
        return true;
    // Saved at once, before a later call can change errno.
    outputError = errno;
    return false;
}

bool Batch::flushed() {
    // ferror also catches a write that failed earlier, even if this flush has nothing left to
    // write and succeeds.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    if (outputError == 0)
        outputError = errno;
    return false;
}

int Batch::verifyPair(const std::string& task) const {
    const ManifestEntry entry = pairOf(task);
    // Starts from a copy of the batch's options and turns it into a run for one pair. JSON is
    // forced because reportPair parses what the process prints.
    RunOptions pair = options;
    pair.batch = false;
    pair.manifestPath.clear();
    pair.extraOperands.clear();
    pair.json = true;
    pair.problemPath = entry.problem;
    pair.hasProblem = true;
    pair.solutionPath = entry.answer == "-" ? "./-" : entry.answer; // a file, not standard input
    Verifier::Options own = environment;
    own.solutionFd = 0;
    own.ownProcess = true;
    return Verifier::verify(pair, own);
}

std::string Batch::reportPair(const std::string& task, const WorkerPool::Ended& ended) const {
    const ManifestEntry pair = pairOf(task);
    // Output is trusted as a verdict only from a process that ended of itself; the exit status
    // does not matter as long as the JSON is whole.
    const bool exited = ended.started && !ended.killed && WIFEXITED(ended.waitStatus);
    // With exceptions off, empty or cut-off output gives a discarded value, which is no object and
    // so leads to notChecked below.
    ordered_json object = exited ? ordered_json::parse(ended.out, nullptr, false) : ordered_json();
    if (!object.is_object() || !object.contains("class") || !object["class"].is_string())
        return notChecked(pair, VerdictClass::crashed, statusOfEnd(ended),
                          ended.started ? ended.err : "", describe(ended, options.runLimitSeconds),
                          &ended);
    // What the process wrote on standard error and what it used, as its worker saw them: also
    // when the time limit ended the run.
    object["error"] = ended.err;
    // Setting a key that is already there keeps its place, so "class" stays first for classOfLine.
    object["peakMemoryKiB"] = ended.use.peakMemoryKiB;
    object["cpuSeconds"] = std::round(ended.use.cpuSeconds * 1e6) / 1e6;
    object["manifestLine"] = pair.line;
    // The empty note makes the reply start with its NUL, so take prints nothing on standard error.
    return replyOf("", JsonText::of(object) + "\n");
}

std::string Batch::notChecked(const ManifestEntry& entry, VerdictClass verdictClass, int status,
                              const std::string& written, const std::string& why,
                              const WorkerPool::Ended* ended) const {
    // The note is used twice: for standard error and, after what the process itself wrote, in the
    // line's "error" field.
    const std::string note =
        "modalcheck: manifest line " + std::to_string(entry.line) + ": " + why + "\n";
    Verdict verdict;
    verdict.verdictClass = verdictClass;
    verdict.status = statusFor(verdictClass, status);
    // A manifest line that names no pair leaves both names unset, and they are rendered as null.
    if (verdictClass != VerdictClass::manifestError) {
        verdict.problem = entry.problem;
        verdict.answer = entry.answer;
    }
    verdict.error = written + note;
    verdict.manifestLine = entry.line;
    // Null for a defective manifest line, for which no process ran.
    if (ended != nullptr) {
        verdict.seconds = ended->seconds;
        verdict.resources = ended->use;
    }
    return replyOf(note, JsonRenderer::text(verdict));
}

// Two lines of class A and one of B give "3 pairs: 2 A, 1 B"; classes without lines are left out.
// Defective manifest lines count as pairs here. An empty batch gives "0 pairs".
void Batch::summarise() const {
    uint64_t nbLines = 0;
    std::string byClass;
    for (int i = 0; i < nbVerdictClasses; ++i) {
        const uint64_t count = nbOfClass[std::size_t(i)];
        nbLines += count;
        if (count != 0)
            byClass += (byClass.empty() ? ": " : ", ") + std::to_string(count) + " " +
                       nameOf(VerdictClass(i));
    }
    std::fprintf(stderr, "modalcheck: %llu %s%s\n", static_cast<unsigned long long>(nbLines),
                 nbLines == 1 ? "pair" : "pairs", byClass.c_str());
}
