/*
 * A hash table from a node and a world to an entry, where a slot with a null node is free. find,
 * insert and grow share the search in slotOf, which steps to the next slot on a collision.
 */
#include "ResultCache.h"

namespace {

constexpr std::size_t initialCapacity = 64;

std::size_t hashOf(const Term* node, uint32_t world) {
    uint64_t key = reinterpret_cast<uintptr_t>(node) ^ (uint64_t(world) << 32 | world);
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

} // namespace

std::size_t ResultCache::slotOf(const Term* node, uint32_t world) const {
    // The mask needs a power of two, which doubling from 64 keeps. The search ends because at
    // least half of the slots stay free.
    const std::size_t mask = slots.size() - 1;
    std::size_t slot = hashOf(node, world) & mask;
    while (slots[slot].node != nullptr && (slots[slot].node != node || slots[slot].world != world))
        slot = (slot + 1) & mask;
    return slot;
}

const ResultCache::Entry* ResultCache::find(const Term* node, uint32_t world) const {
    // Before the first insertion there are no slots, and slotOf would have nothing to look at.
    if (nbStored == 0)
        return nullptr;
    const Entry& entry = slots[slotOf(node, world)];
    return entry.node == nullptr ? nullptr : &entry;
}

void ResultCache::insert(const Entry& entry) {
    // 64 slots take 32 entries; the 33rd makes 66 > 64 and doubles the table.
    if (2 * (nbStored + 1) > slots.size())
        grow();
    slots[slotOf(entry.node, entry.world)] = entry;
    ++nbStored;
}

void ResultCache::grow() {
    std::vector<Entry> previous(slots.empty() ? initialCapacity : 2 * slots.size());
    previous.swap(slots);
    // Slots depend on the mask, so each entry is placed afresh.
    for (const Entry& entry : previous)
        if (entry.node != nullptr)
            slots[slotOf(entry.node, entry.world)] = entry;
}
