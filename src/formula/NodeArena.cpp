#include "formula/NodeArena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

namespace {

// Blocks of address space taken as the tree grows, each as large as everything used before it,
// so that what is reserved stays within a small multiple of what is used.
struct Chunk {
    char* start;
    std::size_t size;
    uint64_t firstPosition; // creation position of its first byte
};

constexpr std::size_t firstChunkBytes = std::size_t(64) << 10;

std::vector<Chunk> chunks;          // in creation order
std::vector<Chunk> chunksByAddress; // the same, sorted by start, to find a node's chunk
std::size_t usedInLast = 0;         // bytes handed out from the last chunk
std::size_t usedBytes = 0;

std::size_t pageRounded(std::size_t bytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (bytes > SIZE_MAX - page)
        throw std::bad_alloc();
    return (bytes + page - 1) / page * page;
}

char* mapChunk(std::size_t size) {
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : static_cast<char*>(block);
}

// A new last chunk that holds at least `needed` bytes: as large as all used so far if that can
// be had, else only what is needed.
void addChunk(std::size_t needed) {
    const std::size_t least = pageRounded(needed);
    std::size_t size = std::max({firstChunkBytes, pageRounded(usedBytes), least});
    char* start = mapChunk(size);
    if (start == nullptr && size > least) {
        size = least;
        start = mapChunk(size);
    }
    if (start == nullptr)
        throw std::bad_alloc();
    const uint64_t position =
        chunks.empty() ? 0 : chunks.back().firstPosition + chunks.back().size;
    const Chunk chunk{start, size, position};
    try {
        chunks.reserve(chunks.size() + 1);
        chunksByAddress.reserve(chunksByAddress.size() + 1);
    } catch (const std::bad_alloc&) {
        munmap(start, size);
        throw;
    }
    chunks.push_back(chunk);
    chunksByAddress.insert(std::upper_bound(chunksByAddress.begin(), chunksByAddress.end(), chunk,
                                            [](const Chunk& left, const Chunk& right) {
                                                return left.start < right.start;
                                            }),
                           chunk);
    usedInLast = 0;
}

} // namespace

void* NodeArena::allocate(std::size_t bytes) {
    constexpr std::size_t alignment = 16;
    if (bytes > SIZE_MAX - alignment)
        throw std::bad_alloc();
    const std::size_t rounded = (bytes + alignment - 1) & ~(alignment - 1);
    if (chunks.empty() || rounded > chunks.back().size - usedInLast)
        addChunk(rounded);
    void* block = chunks.back().start + usedInLast;
    usedInLast += rounded;
    usedBytes += rounded;
    return block;
}

uint64_t NodeArena::positionOf(const void* block) {
    const char* address = static_cast<const char*>(block);
    auto after = std::upper_bound(chunksByAddress.begin(), chunksByAddress.end(), address,
                                  [](const char* wanted, const Chunk& chunk) {
                                      return wanted < chunk.start;
                                  });
    if (after == chunksByAddress.begin())
        return 0; // not from the arena
    const Chunk& chunk = *(after - 1);
    return chunk.firstPosition + uint64_t(address - chunk.start);
}

void NodeArena::reset() {
    // A first block of the usual size is kept for the next tree; anything larger goes back.
    const std::size_t kept = !chunks.empty() && chunks[0].size == firstChunkBytes ? 1 : 0;
    for (std::size_t i = kept; i < chunks.size(); ++i)
        munmap(chunks[i].start, chunks[i].size);
    chunks.resize(kept);
    chunksByAddress = chunks;
    usedInLast = 0;
    usedBytes = 0;
}

std::size_t NodeArena::used() { return usedBytes; }

std::size_t NodeArena::reserved() {
    std::size_t total = 0;
    for (const Chunk& chunk : chunks)
        total += chunk.size;
    return total;
}
