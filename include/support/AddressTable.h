#ifndef MODALCHECK_ADDRESSTABLE_H
#define MODALCHECK_ADDRESSTABLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

// A map from (address, number) to a small value, by open addressing in one array: the records
// of the witness and of the source texts, kept for up to millions of nodes, without a heap block
// per entry. The null address is not a key.
template <typename Value> class AddressTable {
  public:
    Value* find(const void* address, uint32_t number) {
        if (slots.empty())
            return nullptr;
        for (std::size_t i = slotOf(address, number);; i = (i + 1) & (slots.size() - 1)) {
            Slot& slot = slots[i];
            if (slot.address == nullptr)
                return nullptr;
            if (slot.address == address && slot.number == number)
                return &slot.value;
        }
    }
    const Value* find(const void* address, uint32_t number) const {
        return const_cast<AddressTable*>(this)->find(address, number);
    }

    // Stores value under the key, replacing what it held.
    void put(const void* address, uint32_t number, const Value& value) {
        if (2 * (nbUsed + 1) > slots.size())
            grow();
        for (std::size_t i = slotOf(address, number);; i = (i + 1) & (slots.size() - 1)) {
            Slot& slot = slots[i];
            if (slot.address == nullptr) {
                slot = Slot{address, number, value};
                ++nbUsed;
                return;
            }
            if (slot.address == address && slot.number == number) {
                slot.value = value;
                return;
            }
        }
    }

    void clear() {
        slots.clear();
        slots.shrink_to_fit();
        nbUsed = 0;
    }

  private:
    struct Slot {
        const void* address;
        uint32_t number;
        Value value;
    };
    std::vector<Slot> slots; // a power of two of them, at most half used
    std::size_t nbUsed = 0;

    std::size_t slotOf(const void* address, uint32_t number) const {
        const uint64_t key = (uint64_t(reinterpret_cast<uintptr_t>(address)) >> 3) ^
                             (uint64_t(number) << 40) ^ number;
        return std::size_t((key * 0x9e3779b97f4a7c15ULL) >> 20) & (slots.size() - 1);
    }

    void grow() {
        std::vector<Slot> old(slots.empty() ? 64 : 2 * slots.size(), Slot{nullptr, 0, Value{}});
        old.swap(slots);
        nbUsed = 0;
        for (const Slot& slot : old)
            if (slot.address != nullptr)
                put(slot.address, slot.number, slot.value);
    }
};

#endif
