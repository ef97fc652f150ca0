// The bytes are a solution: the fast kernel reads it, and the plain kernel reads it again;
// then what the two models answer about the worlds and variables the solution names, and a
// few more derived from the data, is compared, with what the strict check and the record of
// answer lines made of each reading. Any difference aborts. Half the inputs are read as a long
// answer is, on threads in small blocks, from a place the data gives, and a quarter through
// the observers.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Kripke.h"
#include "answer/AnswerLines.h"
#include "answer/InputDescriptor.h"
#include "answer/SolutionObserverPair.h"
#include "answer/SolutionReader.h"
#include "answer/StrictSolutionCheck.h"

namespace {

constexpr std::size_t maximalQueries = 1024; // of each kind, so that long solutions stay quick

// A write may take fewer bytes than asked, so the loop goes on from where the last one stopped. A
// return of zero ends it as a failure too, since retrying might never advance. Empty data succeeds
// without a write.
bool writeAll(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The last two arguments serve only the message. Callers comparing successors or edge lines pass
// the index within the world's list as `variable`.
void require(bool holds, const char* what, uint64_t world, int64_t variable = 0) {
    if (holds)
        return;
    std::fprintf(stderr, "the kernels differ: %s (world %llu, variable %lld)\n", what,
                 static_cast<unsigned long long>(world), static_cast<long long>(variable));
    std::abort();
}

// A 32-bit number from four bytes of the data at offset, wrapping around its end.
uint32_t numberAt(const uint8_t* data, std::size_t size, std::size_t offset) {
    // The first byte read ends up highest: for three bytes of data and offset 2, the bytes at 2,
    // 0, 1 and 2 are joined in that order. The size must not be zero, as it is the divisor, so
    // each caller tests it first.
    uint32_t number = 0;
    for (std::size_t i = 0; i < 4; ++i)
        number = number << 8 | data[(offset + i) % size];
    return number;
}

// One reading of the bytes, with or without the observers.
struct Read {
    Kripke model;
    StrictSolutionCheck check;
    AnswerLines lines;
    // Holds the addresses of the two members above, so a Read must stay where it was built: in a
    // copy, the pair would still point into the original.
    SolutionObserverPair pair{&check, &lines};
    Kripke::Outcome outcome = Kripke::Outcome::accepted;

    Read(int fd, const SolutionReader::Settings& settings, bool observed) {
        if (observed)
            model.lineObserver = &pair;
        InputDescriptor input(fd);
        // Both readings share one descriptor and so one file offset, which the writing, or the
        // reading before, has left further on; each must go back to the start.
        if (lseek(fd, 0, SEEK_SET) == 0)
            outcome = SolutionReader::make(model, settings)->read(input);
        // The observer is needed only during the reading; afterwards the model keeps no pointer to
        // the pair.
        model.lineObserver = nullptr;
    }
};

void compareWorld(const Read& fast, const Read& plain, uint32_t world, bool observed) {
    require(fast.model.hasWorld(world) == plain.model.hasWorld(world), "hasWorld", world);
    require(fast.model.isShared(world) == plain.model.isShared(world), "isShared", world);
    const Successors successors = fast.model.successorsOf(world);
    const Successors expected = plain.model.successorsOf(world);
    // The counts must agree before the loop, which indexes both lists by the count of one. Order
    // matters as well: the same successors in another order are a difference.
    require(successors.count == expected.count, "number of successors", world);
    for (uint32_t i = 0; i < successors.count; ++i)
        require(successors.first[i] == expected.first[i], "successor", world, i);
    if (!observed)
        return;
    require(fast.lines.valuationLine(world) == plain.lines.valuationLine(world), "valuation line",
            world);
    // Runs one past the last successor, so the answers for an edge that does not exist are
    // compared too.
    for (uint32_t i = 0; i <= successors.count; ++i)
        require(fast.lines.edgeLine(world, i) == plain.lines.edgeLine(world, i), "edge line",
                world, i);
}

void compareValue(const Read& fast, const Read& plain, uint32_t world, int32_t variable) {
    require(fast.model.valueOf(world, variable) == plain.model.valueOf(world, variable),
            "valueOf", world, variable);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const int fd = memfd_create("solution", 0);
    if (fd < 0)
        return 0;
    if (!writeAll(fd, data, size)) {
        close(fd);
        return 0;
    }
    SolutionReader::Settings fastSettings;
    fastSettings.parallel = SolutionReader::Parallel{}; // none: one pass
    // The last byte picks the mode by its remainder modulo 4: 0 is neither, 1 the threads, 2 the
    // observers, 3 both. Data ending in a line feed, byte 10, gives 2: observed, with no workers
    // set.
    if (size > 0 && data[size - 1] % 2 == 1) {
        fastSettings.parallel.nbWorkers = 2;
        fastSettings.parallel.fromBytes = numberAt(data, size, 3) % 200;
        // From 1 to 300 bytes, never zero; blocks this small put many block borders inside lines
        // and numbers.
        fastSettings.parallel.blockBytes = 1 + numberAt(data, size, 11) % 300;
    }
    SolutionReader::Settings plainSettings;
    plainSettings.kernel = ReaderKernel::plain;
    const bool observed = size > 0 && data[size - 1] % 4 >= 2;
    const Read fast(fd, fastSettings, observed);
    const Read plain(fd, plainSettings, observed);
    close(fd);
    require(fast.outcome == plain.outcome, "outcome", 0);
    require(fast.model.nbValuationLines == plain.model.nbValuationLines, "valuation lines", 0);
    require(fast.model.nbEdgeLines == plain.model.nbEdgeLines, "edge lines", 0);
    if (observed) {
        require(fast.check.verdictLine() == plain.check.verdictLine(), "strict verdict", 0);
        require(fast.lines.headerLine() == plain.lines.headerLine(), "header line", 0);
    }
    // For an input that is not accepted, the outcome, line counts and observers' records have been
    // compared by now; the models themselves are not queried further.
    if (fast.outcome != Kripke::Outcome::accepted)
        return 0;
    require(fast.model.nbVariables == plain.model.nbVariables, "nbVariables", 0);
    require(fast.model.nbWorlds == plain.model.nbWorlds, "nbWorlds", 0);

    const uint32_t nbWorlds = plain.model.nbWorlds;
    // The edges of the range, inside and just outside. The arithmetic is unsigned, so with no
    // worlds `nbWorlds - 1` wraps to UINT32_MAX, which is simply one more world to ask about.
    std::vector<uint32_t> worlds{0, 1, nbWorlds - 1, nbWorlds, nbWorlds + 1, UINT32_MAX};
    // The limit is tested once per world, so the list may pass it by the successors of the last
    // world taken.
    for (uint32_t world = 0; world < nbWorlds && worlds.size() < maximalQueries; ++world) {
        worlds.push_back(world);
        for (uint32_t target : plain.model.successorsOf(world))
            worlds.push_back(target);
    }
    for (std::size_t i = 0; size > 0 && i < 16; ++i) {
        const uint32_t number = numberAt(data, size, i * 7);
        // Even turns are brought into the model's range; odd ones stay raw and may name a world
        // far beyond it.
        worlds.push_back(nbWorlds > 0 && i % 2 == 0 ? number % nbWorlds : number);
    }
    std::sort(worlds.begin(), worlds.end());
    worlds.erase(std::unique(worlds.begin(), worlds.end()), worlds.end());
    for (uint32_t world : worlds)
        compareWorld(fast, plain, world, observed);

    // Held in 64 bits so that `nbVariables + 1` cannot overflow; the range test below drops what
    // does not fit 32 bits.
    const int64_t nbVariables = plain.model.nbVariables;
    for (uint32_t world : worlds)
        for (int64_t variable : {int64_t(0), int64_t(1), int64_t(2), nbVariables - 1, nbVariables,
                                 nbVariables + 1, int64_t(INT32_MAX), int64_t(-1),
                                 int64_t(INT32_MIN)})
            if (variable >= INT32_MIN && variable <= INT32_MAX)
                compareValue(fast, plain, world, int32_t(variable));
    // The variables the data names, wherever they are in it.
    for (std::size_t at = 0, nbQueries = 0; at < size && nbQueries < maximalQueries; ++at) {
        // Only the first digit of a run starts a query, so "120" is asked as 120 and not also as
        // 20 and 0.
        if (data[at] < '0' || data[at] > '9' || (at > 0 && data[at - 1] >= '0' && data[at - 1] <= '9'))
            continue;
        int64_t variable = 0;
        // Stops once the value passes INT32_MAX, so a long run of digits cannot overflow the
        // 64-bit number.
        for (std::size_t digit = at; digit < size && data[digit] >= '0' && data[digit] <= '9' &&
                                     variable <= INT32_MAX;
             ++digit)
            variable = variable * 10 + (data[digit] - '0');
        const uint32_t world = nbWorlds > 0 ? uint32_t(nbQueries) % nbWorlds : 0;
        // The neighbours are asked too: "12" gives 11, 12 and 13. For 2147483648 only 2147483647
        // still fits and is asked.
        for (int64_t near = variable - 1; near <= variable + 1; ++near)
            if (near <= INT32_MAX)
                compareValue(fast, plain, world, int32_t(near));
        ++nbQueries;
    }
    for (std::size_t i = 0; size > 0 && i < 16; ++i) {
        const uint32_t number = numberAt(data, size, i * 5 + 1);
        const uint32_t world = nbWorlds > 0 ? number % nbWorlds : number;
        compareValue(fast, plain, world, int32_t(numberAt(data, size, i * 5 + 3)));
        // Falls within 1 to nbVariables: the number 7 with 5 variables gives 7 % 5 + 1 = 3. The
        // query before it takes any 32-bit pattern, negative ones included.
        compareValue(fast, plain, world,
                     nbVariables > 0 ? int32_t(number % uint32_t(nbVariables) + 1) : 1);
    }
    return 0;
}
