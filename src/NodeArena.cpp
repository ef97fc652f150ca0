#include "NodeArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

char* regionStart = nullptr;
std::size_t regionSize = 0;
std::size_t usedBytes = 0;

// Address space only: pages are backed when first written.
void reserveRegion() {
    for (std::size_t size = std::size_t(64) << 30; size >= (std::size_t(256) << 20); size /= 2) {
        void* region = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region != MAP_FAILED) {
            regionStart = static_cast<char*>(region);
            regionSize = size;
            return;
        }
    }
    throw std::bad_alloc();
}

} // namespace

void* NodeArena::allocate(std::size_t bytes) {
    if (regionStart == nullptr)
        reserveRegion();
    constexpr std::size_t alignment = 16;
    std::size_t rounded = (bytes + alignment - 1) & ~(alignment - 1);
    if (rounded > regionSize - usedBytes)
        throw std::bad_alloc();
    void* block = regionStart + usedBytes;
    usedBytes += rounded;
    return block;
}

void NodeArena::reset() {
    if (regionStart != nullptr && usedBytes > 0)
        madvise(regionStart, usedBytes, MADV_DONTNEED);
    usedBytes = 0;
}

std::size_t NodeArena::used() { return usedBytes; }
