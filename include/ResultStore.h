#ifndef MODALCHECK_RESULTSTORE_H
#define MODALCHECK_RESULTSTORE_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

class Term;

// The results of nodes evaluated at worlds reached by several edges, three bits a pair: the
// result, and whether its evaluation changed the failure record. A node gets a slot when its
// first result is kept, a world a row; each slot's results lie in blocks of 256 rows, each
// allocated, zeroed, when a result in it is first kept, so memory follows what is kept.
// The store gives the nodes their slots through Term::resultSlot and takes them back when it
// is destroyed.
class ResultStore {
  public:
    struct Kept {
        bool found;       // false: nothing kept for the pair, the rest means nothing
        int result;       // CHECK_*
        bool wroteRecord; // the evaluation changed the failure record
    };

    explicit ResultStore(uint32_t nbWorlds); // worlds 0 to nbWorlds - 1
    ~ResultStore();
    ResultStore(const ResultStore&) = delete;
    ResultStore& operator=(const ResultStore&) = delete;

    Kept find(const Term* node, uint32_t world) const;
    void keep(const Term* node, uint32_t world, int result, bool wroteRecord); // once a pair

    uint64_t nbKept() const { return nbPairsKept; }
    std::size_t nbSlots() const { return columns.size(); }
    uint32_t nbRows() const { return nbRowsUsed; }
    std::size_t nbBlocks() const { return nbBlocksAllocated; }

  private:
    static constexpr unsigned blockShift = 8; // 256 rows a block
    static constexpr uint32_t rowsPerBlock = uint32_t(1) << blockShift;
    static constexpr std::size_t resultWords = rowsPerBlock / 32; // two bits a pair
    static constexpr std::size_t blockWords = resultWords + rowsPerBlock / 64;

    struct Free {
        void operator()(void* memory) const { std::free(memory); }
    };
    using Column = std::vector<std::unique_ptr<uint64_t[]>>; // null: no result kept in block

    // Row number + 1 of every world, 0 for none; zeroed by the system as pages are touched.
    std::unique_ptr<uint32_t[], Free> rowOfWorld;
    uint32_t nbRowsUsed = 0;
    std::vector<Column> columns;    // one a slot
    std::vector<const Term*> nodes; // the node of each slot
    std::size_t nbBlocksAllocated = 0;
    uint64_t nbPairsKept = 0;
};

#endif
