#include "evaluate/ResultStore.h"

#include <new>

#include "Kripke.h"
#include "Term.h"

ResultStore::ResultStore(const Kripke& model)
    : model(model), nbWorlds(model.nbWorlds),
      rowOfWorld(
          static_cast<uint32_t*>(std::calloc(nbWorlds == 0 ? 1 : nbWorlds, sizeof(uint32_t)))) {
    if (rowOfWorld == nullptr)
        throw std::bad_alloc();
}

ResultStore::~ResultStore() {
    for (const Term* node : nodes)
        node->resultSlot = Term::NO_RESULT_SLOT;
}

bool ResultStore::firstVisit(uint32_t world) {
    if (!model.isShared(world)) {
        rowOfWorld[world] = notShared;
        return false;
    }
    rowOfWorld[world] = ++nbRowsUsed;
    return true;
}

ResultStore::Place ResultStore::placeOf(const Term* node, uint32_t world) {
    const uint32_t row = rowOfWorld[world] - 1;
    if (node->resultSlot == Term::NO_RESULT_SLOT) {
        columns.emplace_back();
        nodes.push_back(node);
        node->resultSlot = uint32_t(columns.size() - 1);
    }
    Column& column = columns[node->resultSlot];
    const uint32_t blockIndex = row >> blockShift;
    if (blockIndex >= column.size())
        column.resize(std::size_t(blockIndex) + 1);
    uint64_t*& block = column[blockIndex];
    if (block == nullptr)
        block = newBlock();
    return {block, row & (rowsPerBlock - 1)};
}

uint64_t* ResultStore::newBlock() {
    const std::size_t inChunk = nbBlocksAllocated % blocksPerChunk;
    if (inChunk == 0) {
        chunks.emplace_back(
            static_cast<uint64_t*>(std::calloc(blocksPerChunk * blockWords, sizeof(uint64_t))));
        if (chunks.back() == nullptr)
            throw std::bad_alloc();
    }
    ++nbBlocksAllocated;
    return chunks.back().get() + inChunk * blockWords;
}

ResultStore::Kept ResultStore::read(const Place& place) {
    const unsigned stored = place.block[place.inBlock / 32] >> (2 * (place.inBlock % 32)) & 3;
    if (stored == 0)
        return {false, 0, false};
    const uint64_t wrote = place.block[resultWords + place.inBlock / 64] >> (place.inBlock % 64);
    return {true, int(stored) - 1, (wrote & 1) != 0};
}

void ResultStore::write(const Place& place, int result, bool wroteRecord) {
    place.block[place.inBlock / 32] |= uint64_t(result + 1) << (2 * (place.inBlock % 32));
    if (wroteRecord)
        place.block[resultWords + place.inBlock / 64] |= uint64_t(1) << (place.inBlock % 64);
}

ResultStore::Kept ResultStore::find(const Term* node, uint32_t world) const {
    if (world >= nbWorlds || rowOfWorld[world] == unvisited || rowOfWorld[world] == notShared ||
        node->resultSlot == Term::NO_RESULT_SLOT)
        return {false, 0, false};
    const uint32_t row = rowOfWorld[world] - 1;
    const Column& column = columns[node->resultSlot];
    const uint32_t blockIndex = row >> blockShift;
    if (blockIndex >= column.size() || column[blockIndex] == nullptr)
        return {false, 0, false};
    return read({column[blockIndex], row & (rowsPerBlock - 1)});
}
