#ifndef MODALCHECK_GROWINGARRAY_H
#define MODALCHECK_GROWINGARRAY_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include <sys/mman.h>

// A growable array of plain values kept in one malloc block. Growing goes through realloc,
// which moves large blocks by remapping their pages instead of copying them, so the peak
// memory of a growing array stays close to its size.
template <typename T> class GrowingArray {
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");

  public:
    GrowingArray() = default;
    ~GrowingArray() { std::free(items); }
    GrowingArray(const GrowingArray&) = delete;
    GrowingArray& operator=(const GrowingArray&) = delete;
    GrowingArray(GrowingArray&& other) noexcept { swap(other); }
    GrowingArray& operator=(GrowingArray&& other) noexcept {
        release();
        swap(other);
        return *this;
    }

    std::size_t size() const { return nbItems; }
    std::size_t roomLeft() const { return capacity - nbItems; } // before the array grows
    bool empty() const { return nbItems == 0; }
    const T* data() const { return items; }
    T* data() { return items; }
    const T& operator[](std::size_t index) const { return items[index]; }
    T& operator[](std::size_t index) { return items[index]; }
    const T& back() const { return items[nbItems - 1]; }
    T& back() { return items[nbItems - 1]; }

    // Appends one value.
    void push(const T& value) {
        if (nbItems == capacity)
            grow(nbItems + 1);
        items[nbItems++] = value;
    }

    // Appends count zero-filled values and returns the first of them.
    T* appendZeros(std::size_t count) {
        if (count == 0)
            return items + nbItems;
        T* first = appendUninitialized(count);
        std::memset(static_cast<void*>(first), 0, count * sizeof(T));
        return first;
    }

    // Appends count values for the caller to write and returns the first of them.
    T* appendUninitialized(std::size_t count) {
        if (count > capacity - nbItems)
            grow(nbItems + count);
        T* first = items + nbItems;
        nbItems += count;
        return first;
    }

    // The same for a caller about to write them all: the system is asked to map their pages at
    // once, which spares it a fault for each page that the writing would touch first.
    T* appendFaultedIn(std::size_t count) {
        T* first = appendUninitialized(count);
        faultIn(first, count * sizeof(T));
        return first;
    }

    // Makes room for count more values, and when it must grow, for as many as expected in all
    // if that is more: an array whose final size is foreseen grows a few times instead of step
    // by step, and each step may move it, which stops every thread of the process for a
    // moment. When the system refuses that much, it grows as usual.
    void reserveForMore(std::size_t count, std::size_t expected) {
        if (count <= capacity - nbItems)
            return;
        const std::size_t needed = nbItems + count;
        const std::size_t usual = std::max(needed, capacity + capacity / 2);
        if (expected <= usual || !tryResize(expected))
            resize(usual);
    }

    // Makes room for at least total values if the system gives that much; otherwise the array
    // stays as it is and grows as usual. Room never written takes no memory.
    void reserveIfPossible(std::size_t total) {
        if (total > capacity)
            tryResize(total);
    }

    // Drops the values from index newSize on; the memory stays reserved.
    void truncate(std::size_t newSize) {
        if (newSize < nbItems)
            nbItems = newSize;
    }

    // Makes room for at least total values without changing the size.
    void reserve(std::size_t total) {
        if (total > capacity)
            resize(total);
    }

    // Gives the memory back; the array is empty afterwards.
    void release() {
        std::free(items);
        items = nullptr;
        nbItems = 0;
        capacity = 0;
    }

  private:
    static void faultIn(void* from, std::size_t nbBytes) {
#ifdef MADV_POPULATE_WRITE
        constexpr std::size_t fewBytes = std::size_t(64) << 10; // not worth a call
        constexpr uintptr_t pageBytes = 4096;
        if (nbBytes < fewBytes)
            return;
        // Every page the values touch is written, those they share with others too.
        const uintptr_t first = reinterpret_cast<uintptr_t>(from) & ~(pageBytes - 1);
        const uintptr_t last = reinterpret_cast<uintptr_t>(from) + nbBytes;
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
        (void)from;
        (void)nbBytes;
#endif
    }

    T* items = nullptr;
    std::size_t nbItems = 0;
    std::size_t capacity = 0;

    void swap(GrowingArray& other) {
        std::swap(items, other.items);
        std::swap(nbItems, other.nbItems);
        std::swap(capacity, other.capacity);
    }

    void grow(std::size_t needed) {
        std::size_t next = capacity < 16 ? 16 : capacity + capacity / 2;
        resize(next < needed ? needed : next);
    }

    void resize(std::size_t total) {
        if (!tryResize(total))
            throw std::bad_alloc(); // the array keeps its values
    }

    bool tryResize(std::size_t total) {
        if (total > std::size_t(-1) / sizeof(T))
            return false;
        void* moved = std::realloc(static_cast<void*>(items), total * sizeof(T));
        if (moved == nullptr)
            return false;
        items = static_cast<T*>(moved);
        capacity = total;
        return true;
    }
};

#endif
