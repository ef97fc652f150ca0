// The bytes are a solution on standard input: read the model, then compare what it answers
// about the worlds and variables the solution names, and a few more derived from the data,
// with a plain second reading of the same bytes. Any difference aborts. Half the inputs are
// read as a long answer is, on threads in small blocks, from a place the data gives.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "Kripke.h"
#include "ReferenceSolution.h"
#include "answer/SolutionReader.h"

namespace {

constexpr std::size_t maximalQueries = 1024; // of each kind, so that long solutions stay quick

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

void require(bool holds, const char* what, uint64_t world, int64_t variable = 0) {
    if (holds)
        return;
    std::fprintf(stderr, "model differs from the plain reading: %s (world %llu, variable %lld)\n",
                 what, static_cast<unsigned long long>(world), static_cast<long long>(variable));
    std::abort();
}

// A 32-bit number from four bytes of the data at offset, wrapping around its end.
uint32_t numberAt(const uint8_t* data, std::size_t size, std::size_t offset) {
    uint32_t number = 0;
    for (std::size_t i = 0; i < 4; ++i)
        number = number << 8 | data[(offset + i) % size];
    return number;
}

void compareWorld(const Kripke& model, const ReferenceSolution& reference, uint32_t world) {
    require(model.hasWorld(world) == (world < reference.nbWorlds), "hasWorld", world);
    require(model.isShared(world) == (reference.nbEdgesInto(world) >= 2), "isShared", world);
    const Successors successors = model.successorsOf(world);
    const auto [first, last] = reference.successorsOf(world);
    require(successors.count == std::size_t(last - first), "number of successors", world);
    for (uint32_t i = 0; i < successors.count; ++i)
        require(successors.first[i] == first[i].target, "successor", world, i);
}

void compareValue(const Kripke& model, const ReferenceSolution& reference, uint32_t world,
                  int32_t variable) {
    require(model.valueOf(world, variable) == reference.valueOf(world, variable), "valueOf",
            world, variable);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const int fd = memfd_create("solution", 0);
    if (fd < 0)
        return 0;
    if (!writeAll(fd, data, size) || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return 0;
    }
    Kripke model;
    SolutionReader::Parallel parallel; // none: one pass
    if (size > 0 && data[size - 1] % 2 == 1) {
        parallel.nbWorkers = 2;
        parallel.fromBytes = numberAt(data, size, 3) % 200;
        parallel.blockBytes = 1 + numberAt(data, size, 11) % 300;
    }
    const std::optional<int> rejected = SolutionReader(model, 1 << 18, parallel).read(fd);
    close(fd);
    const ReferenceSolution reference(
        std::string_view(reinterpret_cast<const char*>(data), size));
    require(rejected.has_value() == !reference.accepted, "accepted", 0);
    if (rejected)
        return 0;
    require(model.nbVariables == reference.nbVariables, "nbVariables", 0);
    require(model.nbWorlds == reference.nbWorlds, "nbWorlds", 0);

    const uint32_t nbWorlds = model.nbWorlds;
    std::vector<uint32_t> worlds{0, 1, nbWorlds - 1, nbWorlds, nbWorlds + 1, UINT32_MAX};
    for (std::size_t i = 0; i < reference.edges.size() && worlds.size() < maximalQueries; ++i) {
        worlds.push_back(reference.edges[i].source);
        worlds.push_back(reference.edges[i].target);
    }
    for (std::size_t i = 0; size > 0 && i < 16; ++i) {
        const uint32_t number = numberAt(data, size, i * 7);
        worlds.push_back(nbWorlds > 0 && i % 2 == 0 ? number % nbWorlds : number);
    }
    std::sort(worlds.begin(), worlds.end());
    worlds.erase(std::unique(worlds.begin(), worlds.end()), worlds.end());
    for (uint32_t world : worlds)
        compareWorld(model, reference, world);

    std::size_t nbValueQueries = 0;
    for (const ReferenceSolution::Value& value : reference.values) {
        const uint32_t world = value.world;
        const uint32_t variable = value.variable;
        for (int64_t near = int64_t(variable) - 1; near <= int64_t(variable) + 1; ++near)
            if (near <= INT32_MAX)
                compareValue(model, reference, world, int32_t(near));
        if (++nbValueQueries >= maximalQueries)
            break;
    }
    const int64_t nbVariables = model.nbVariables;
    for (uint32_t world : worlds)
        for (int64_t variable : {int64_t(0), int64_t(1), int64_t(2), nbVariables - 1, nbVariables,
                                 nbVariables + 1, int64_t(INT32_MAX), int64_t(-1),
                                 int64_t(INT32_MIN)})
            if (variable >= INT32_MIN && variable <= INT32_MAX)
                compareValue(model, reference, world, int32_t(variable));
    for (std::size_t i = 0; size > 0 && i < 16; ++i) {
        const uint32_t number = numberAt(data, size, i * 5 + 1);
        const uint32_t world = nbWorlds > 0 ? number % nbWorlds : number;
        compareValue(model, reference, world, int32_t(numberAt(data, size, i * 5 + 3)));
        compareValue(model, reference, world,
                     nbVariables > 0 ? int32_t(number % uint32_t(nbVariables) + 1) : 1);
    }
    return 0;
}
