#ifndef MODALCHECK_RESULTCACHE_H
#define MODALCHECK_RESULTCACHE_H

#include <cstddef>
#include <cstdint>
#include <vector>

class Term;

// The results of evaluations of nodes at worlds, each with the last write it made to the
// failure record, so that a reused result leaves the record as evaluating afresh would.
// Open addressing with linear probing; the table doubles before it is half full.
class ResultCache {
  public:
    struct Entry {
        const Term* node = nullptr;       // null: a free slot
        const Term* recordNode = nullptr; // the last record write of the evaluation
        uint32_t world = 0;
        uint32_t recordWorld = 0;
        int8_t result = 0;
        int8_t recordCode = 0; // CODE_NONE: the evaluation wrote nothing
    };

    const Entry* find(const Term* node, uint32_t world) const; // null when not stored
    void insert(const Entry& entry); // entry.node must not be null nor stored already
    std::size_t nbEntries() const { return nbStored; }    // results stored
    std::size_t capacity() const { return slots.size(); } // 0 until the first insertion

  private:
    std::vector<Entry> slots;
    std::size_t nbStored = 0;

    std::size_t slotOf(const Term* node, uint32_t world) const; // its slot or the free one
    void grow();
};

#endif
