#ifndef MODALCHECK_RESULTSTORE_H
#define MODALCHECK_RESULTSTORE_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Term.h"

class Kripke;

// The results of nodes evaluated at worlds reached by several edges, three bits a pair: the
// result, and whether its evaluation changed the failure record. A shared world gets a row
// when it is first met, a node a slot when its first result is kept; each slot's results lie
// in blocks of 256 rows, each allocated, zeroed, when a result in it is first kept, so memory
// follows what is kept. The store gives the nodes their slots through Term::resultSlot and
// takes them back when it is destroyed.
class ResultStore {
  public:
    struct Kept {
        bool found;       // false: nothing kept for the pair, the rest means nothing
        int result;       // CHECK_*
        bool wroteRecord; // the evaluation changed the failure record
    };
    struct Place { // where the result of a pair is kept, stable while the store lives
        uint64_t* block;
        uint32_t inBlock;
    };

    explicit ResultStore(const Kripke& model);
    ~ResultStore();
    ResultStore(const ResultStore&) = delete;
    ResultStore& operator=(const ResultStore&) = delete;

    // Results are kept at world: a world of the model reached by two or more edges.
    bool keepsAt(uint32_t world) {
        if (world >= nbWorlds)
            return false;
        const uint32_t row = rowOfWorld[world];
        return row == unvisited ? firstVisit(world) : row != notShared;
    }
    Place placeOf(const Term* node, uint32_t world); // keepsAt(world) must hold
    static Kept read(const Place& place) {
        const unsigned stored = place.block[place.inBlock / 32] >> (2 * (place.inBlock % 32)) & 3;
        if (stored == 0)
            return {false, 0, false};
        const uint64_t wrote = place.block[resultWords + place.inBlock / 64] >> (place.inBlock % 64);
        return {true, int(stored) - 1, (wrote & 1) != 0};
    }
    static void write(const Place& place, int result, bool wroteRecord) { // once a place
        place.block[place.inBlock / 32] |= uint64_t(result + 1) << (2 * (place.inBlock % 32));
        if (wroteRecord)
            place.block[resultWords + place.inBlock / 64] |= uint64_t(1) << (place.inBlock % 64);
    }

    Kept find(const Term* node, uint32_t world) const { // allocates nothing
        if (world >= nbWorlds || node->resultSlot == Term::NO_RESULT_SLOT)
            return {false, 0, false};
        if (rowOfWorld[world] == unvisited || rowOfWorld[world] == notShared)
            return {false, 0, false};
        const uint32_t row = rowOfWorld[world] - 1;
        const Column& column = columns[node->resultSlot];
        const uint32_t blockIndex = row >> blockShift;
        if (blockIndex >= column.size() || column[blockIndex] == nullptr)
            return {false, 0, false};
        return read({column[blockIndex], row & (rowsPerBlock - 1)});
    }
    void keep(const Term* node, uint32_t world, int result, bool wroteRecord) {
        if (keepsAt(world))
            write(placeOf(node, world), result, wroteRecord);
    }

    std::size_t nbSlots() const { return columns.size(); }
    uint32_t nbRows() const { return nbRowsUsed; }
    std::size_t nbBlocks() const { return nbBlocksAllocated; }

  private:
    static constexpr unsigned blockShift = 8; // 256 rows a block
    static constexpr uint32_t rowsPerBlock = uint32_t(1) << blockShift;
    static constexpr std::size_t resultWords = rowsPerBlock / 32; // two bits a pair
    static constexpr std::size_t blockWords = resultWords + rowsPerBlock / 64;
    static constexpr uint32_t unvisited = 0;
    static constexpr uint32_t notShared = UINT32_MAX;

    struct Free {
        void operator()(void* memory) const { std::free(memory); }
    };
    using Column = std::vector<uint64_t*>; // null: no result kept in the block
    static constexpr std::size_t blocksPerChunk = 512;

    const Kripke& model;
    uint32_t nbWorlds;
    // Of every world: unvisited, notShared, or its row + 1; zeroed by the system as pages are
    // touched.
    std::unique_ptr<uint32_t[], Free> rowOfWorld;
    uint32_t nbRowsUsed = 0;
    std::vector<Column> columns;                           // one a slot
    std::vector<const Term*> nodes;                        // the node of each slot
    std::vector<std::unique_ptr<uint64_t[], Free>> chunks; // the blocks, allocated together
    std::size_t nbBlocksAllocated = 0;

    bool firstVisit(uint32_t world);
    uint64_t* newBlock(); // zeroed
};

#endif
