#ifndef MODALCHECK_RESULTSTORE_H
#define MODALCHECK_RESULTSTORE_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// The results of nodes evaluated at worlds reached by several edges, three bits a pair: the
// result, and whether its evaluation changed the failure record. Each such world gets a row of
// one pair per slot when a result is first kept there; rows are cut into blocks of pairs that
// are allocated, zeroed, when a pair in them is first kept, so memory follows what is kept.
class ResultStore {
  public:
    struct Kept {
        bool found;       // false: nothing kept for the pair, the rest means nothing
        int result;       // CHECK_*
        bool wroteRecord; // the evaluation changed the failure record
    };

    ResultStore(uint32_t nbWorlds, uint32_t nbSlots); // slots: 0 to nbSlots - 1

    Kept find(uint32_t world, uint32_t slot) const;
    void keep(uint32_t world, uint32_t slot, int result, bool wroteRecord); // once a pair

    uint64_t nbKept() const { return nbPairsKept; }
    uint32_t nbRows() const { return nbRowsUsed; }
    std::size_t nbBlocks() const; // allocated blocks of pairs

  private:
    static constexpr unsigned blockShift = 10; // 1024 pairs a block
    static constexpr uint64_t pairsPerBlock = uint64_t(1) << blockShift;
    static constexpr std::size_t resultWords = pairsPerBlock / 32; // two bits a pair
    static constexpr std::size_t blockWords = resultWords + pairsPerBlock / 64;

    struct Free {
        void operator()(void* memory) const { std::free(memory); }
    };

    uint32_t nbSlots;
    // Row number + 1 of every world, 0 for none; zeroed by the system as pages are touched.
    std::unique_ptr<uint32_t[], Free> rowOfWorld;
    uint32_t nbRowsUsed = 0;
    std::vector<std::unique_ptr<uint64_t[]>> blocks; // null: no pair of the block kept yet
    uint64_t nbPairsKept = 0;
};

#endif
