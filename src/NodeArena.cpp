/*
 * Serves allocations by moving an offset through one region of address space, reserved at the
 * first request and made accessible step by step. Blocks are not freed one by one; reset() ends
 * them all together. The state is shared by all callers and has no lock, so calls must not
 * overlap.
 */
#include "NodeArena.h"

#include "AddressSpace.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace {

char* regionStart = nullptr;
std::size_t regionSize = 0;
std::size_t usedBytes = 0;
std::size_t usableBytes = 0; // the part made readable and writable so far

constexpr std::size_t usableStep = std::size_t(64) << 20;

// Address space only: the region stays inaccessible until it is used, and pages are backed
// when first written.
void reserveRegion() {
    // A refused size is halved and tried again, until it would fall below one step of 64 MiB.
    for (std::size_t size = AddressSpace::share(std::size_t(64) << 30, 4); size >= usableStep;
         size /= 2) {
        void* region =
            mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (region != MAP_FAILED) {
            regionStart = static_cast<char*>(region);
            regionSize = size;
            return;
        }
    }
    throw std::bad_alloc();
}

void makeUsable(std::size_t needed) {
    // Rounds up to whole steps, so that few allocations need a system call: the first byte past 64
    // MiB makes 128 MiB usable.
    std::size_t target = (needed + usableStep - 1) / usableStep * usableStep;
    if (target > regionSize)
        target = regionSize;
    if (mprotect(regionStart + usableBytes, target - usableBytes, PROT_READ | PROT_WRITE) != 0)
        throw std::bad_alloc();
    usableBytes = target;
}

} // namespace

void* NodeArena::allocate(std::size_t bytes) {
    if (regionStart == nullptr)
        reserveRegion();
    constexpr std::size_t alignment = 16;
    // Rounds up to a multiple of 16, so 17 bytes take 32 and the next block stays aligned.
    std::size_t rounded = (bytes + alignment - 1) & ~(alignment - 1);
    if (rounded > regionSize - usedBytes)
        throw std::bad_alloc();
    if (usedBytes + rounded > usableBytes)
        makeUsable(usedBytes + rounded);
    void* block = regionStart + usedBytes;
    usedBytes += rounded;
    return block;
}

// Runs no destructors. The pages stay accessible, hence usableBytes is kept, and they read as
// zeros when used again.
void NodeArena::reset() {
    if (regionStart != nullptr && usedBytes > 0)
        madvise(regionStart, usedBytes, MADV_DONTNEED);
    usedBytes = 0;
}

std::size_t NodeArena::used() { return usedBytes; }
