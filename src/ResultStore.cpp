#include "ResultStore.h"

#include <new>

ResultStore::ResultStore(uint32_t nbWorlds, uint32_t nbSlots)
    : nbSlots(nbSlots), rowOfWorld(static_cast<uint32_t*>(
                            std::calloc(nbWorlds == 0 ? 1 : nbWorlds, sizeof(uint32_t)))) {
    if (rowOfWorld == nullptr)
        throw std::bad_alloc();
}

ResultStore::Kept ResultStore::find(uint32_t world, uint32_t slot) const {
    const uint32_t row = rowOfWorld[world];
    if (row == 0)
        return {false, 0, false};
    const uint64_t pair = uint64_t(row - 1) * nbSlots + slot;
    const uint64_t* block = blocks[pair >> blockShift].get();
    if (block == nullptr)
        return {false, 0, false};
    const uint64_t inBlock = pair & (pairsPerBlock - 1);
    const unsigned stored = block[inBlock / 32] >> (2 * (inBlock % 32)) & 3;
    if (stored == 0)
        return {false, 0, false};
    const bool wrote = (block[resultWords + inBlock / 64] >> (inBlock % 64) & 1) != 0;
    return {true, int(stored) - 1, wrote};
}

void ResultStore::keep(uint32_t world, uint32_t slot, int result, bool wroteRecord) {
    uint32_t& row = rowOfWorld[world];
    if (row == 0) {
        row = ++nbRowsUsed;
        const uint64_t nbPairs = uint64_t(nbRowsUsed) * nbSlots;
        blocks.resize(std::size_t((nbPairs + pairsPerBlock - 1) >> blockShift));
    }
    const uint64_t pair = uint64_t(row - 1) * nbSlots + slot;
    std::unique_ptr<uint64_t[]>& block = blocks[pair >> blockShift];
    if (block == nullptr)
        block.reset(new uint64_t[blockWords]());
    const uint64_t inBlock = pair & (pairsPerBlock - 1);
    block[inBlock / 32] |= uint64_t(result + 1) << (2 * (inBlock % 32));
    if (wroteRecord)
        block[resultWords + inBlock / 64] |= uint64_t(1) << (inBlock % 64);
    ++nbPairsKept;
}

std::size_t ResultStore::nbBlocks() const {
    std::size_t nbAllocated = 0;
    for (const auto& block : blocks)
        nbAllocated += block != nullptr;
    return nbAllocated;
}
