/*
 * Stores evaluation results in a table with a column for each term and a row for each shared
 * world, both handed out on first use. A world must get its row from firstVisit before placeOf is
 * asked for its cell. The column number is kept in the term itself until the destructor resets it,
 * so a term can serve only one store at a time.
 */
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
    // Rows count from 1, which leaves the zero from calloc for worlds not yet visited; placeOf
    // takes the 1 off again.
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

// Blocks are cut from zeroed chunks, and a new chunk is allocated when the count reaches a
// multiple of blocksPerChunk.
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
