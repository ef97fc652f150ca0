/*
 * Remembers the result of a node at a world in two bits, with a further bit for whether a record
 * was written. A world gets its row and a node its column when a result is first kept for it, and
 * blocks of a column are allocated on first use. The column number lives in the node itself, so a
 * node can serve one store at a time and must outlive it: the destructor resets the number.
 */
#include "ResultStore.h"

#include <new>

#include "Term.h"

ResultStore::ResultStore(uint32_t nbWorlds)
    : rowOfWorld(
          static_cast<uint32_t*>(std::calloc(nbWorlds == 0 ? 1 : nbWorlds, sizeof(uint32_t)))) {
    if (rowOfWorld == nullptr)
        throw std::bad_alloc();
}

ResultStore::~ResultStore() {
    for (const Term* node : nodes)
        node->resultSlot = Term::NO_RESULT_SLOT;
}

ResultStore::Kept ResultStore::find(const Term* node, uint32_t world) const {
    // Rows count from 1, because the zeros from calloc mean that the world has none.
    const uint32_t row = rowOfWorld[world];
    if (row == 0 || node->resultSlot == Term::NO_RESULT_SLOT)
        return {false, 0, false};
    const Column& column = columns[node->resultSlot];
    const uint32_t blockIndex = (row - 1) >> blockShift;
    if (blockIndex >= column.size() || column[blockIndex] == nullptr)
        return {false, 0, false};
    const uint64_t* block = column[blockIndex].get();
    const uint32_t inBlock = (row - 1) & (rowsPerBlock - 1);
    // Results are stored plus one, so 0 means nothing kept. Row 34 has inBlock 33, which is bits 2
    // and 3 of word 1.
    const unsigned stored = block[inBlock / 32] >> (2 * (inBlock % 32)) & 3;
    if (stored == 0)
        return {false, 0, false};
    const bool wrote = (block[resultWords + inBlock / 64] >> (inBlock % 64) & 1) != 0;
    return {true, int(stored) - 1, wrote};
}

void ResultStore::keep(const Term* node, uint32_t world, int result, bool wroteRecord) {
    uint32_t& row = rowOfWorld[world];
    if (row == 0)
        row = ++nbRowsUsed;
    if (node->resultSlot == Term::NO_RESULT_SLOT) {
        columns.emplace_back();
        nodes.push_back(node);
        node->resultSlot = uint32_t(columns.size() - 1);
    }
    Column& column = columns[node->resultSlot];
    const uint32_t blockIndex = (row - 1) >> blockShift;
    if (blockIndex >= column.size())
        column.resize(std::size_t(blockIndex) + 1);
    std::unique_ptr<uint64_t[]>& block = column[blockIndex];
    if (block == nullptr) {
        block.reset(new uint64_t[blockWords]());
        ++nbBlocksAllocated;
    }
    const uint32_t inBlock = (row - 1) & (rowsPerBlock - 1);
    // The bits are only ever added, so a pair may be kept once: a different second result would
    // mix with the first. Results must lie between 0 and 2 to fit.
    block[inBlock / 32] |= uint64_t(result + 1) << (2 * (inBlock % 32));
    if (wroteRecord)
        block[resultWords + inBlock / 64] |= uint64_t(1) << (inBlock % 64);
    ++nbPairsKept;
}
