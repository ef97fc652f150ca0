/*
 * Answers whether an edge exists, whether the successors of one world are all successors of
 * another, and which worlds have the same successors. The constructor picks one of two forms, a
 * bit matrix if it is small enough or else sorted lists; words stays 0 for the lists, and the
 * other methods go by that. Classes are found last, as they compare the finished rows or lists.
 */
#include "logic/EdgeMembership.h"

#include <algorithm>
#include <unordered_map>

EdgeMembership::EdgeMembership(const Relation& relation) : relation(relation) {
    const std::size_t n = relation.nbWorlds();
    const std::size_t rowWords = (n + 63) / 64;
    // For 1000 worlds a row has 16 words and the matrix 128000 bytes.
    if (n * rowWords * sizeof(uint64_t) <= mostRowBytes) {
        words = rowWords;
        rows.assign(n * words, 0);
        for (uint32_t from = 0; from < n; ++from) {
            uint64_t* row = rows.data() + std::size_t(from) * words;
            for (uint32_t to : relation.successorsOf(from))
                row[to / 64] |= uint64_t(1) << (to % 64);
        }
        firstWord.assign(n, 0);
        endWord.assign(n, 0);
        for (uint32_t from = 0; from < n; ++from) {
            const uint64_t* row = rows.data() + std::size_t(from) * words;
            // Bounds the words that are not zero, the end excluded, so later scans can skip the
            // rest. A row without edges gets words for both bounds.
            std::size_t first = 0, end = words;
            while (first < end && row[first] == 0)
                ++first;
            while (end > first && row[end - 1] == 0)
                --end;
            firstWord[from] = uint32_t(first);
            endWord[from] = uint32_t(end);
        }
    } else {
        sorted.resize(n);
        for (uint32_t from = 0; from < n; ++from) {
            const Successors successors = relation.successorsOf(from);
            sorted[from].assign(successors.begin(), successors.end());
            std::sort(sorted[from].begin(), sorted[from].end());
            // Without duplicates, two lists are equal exactly when the sets of successors are.
            sorted[from].erase(std::unique(sorted[from].begin(), sorted[from].end()),
                               sorted[from].end());
        }
    }
    findClasses();
}

bool EdgeMembership::sameSuccessors(uint32_t a, uint32_t b) const {
    if (words == 0)
        return sorted[a] == sorted[b];
    return std::equal(rows.begin() + a * words, rows.begin() + (a + 1) * words,
                      rows.begin() + b * words);
}

void EdgeMembership::findClasses() {
    const uint32_t n = relation.nbWorlds();
    classes.assign(n, 0);
    std::unordered_map<uint64_t, std::vector<uint32_t>> byHash; // the first world of each class
    for (uint32_t world = 0; world < n; ++world) {
        // The hash only narrows the search and sameSuccessors decides, so a collision costs time
        // but never joins two classes. In the matrix form the index of a word is mixed in, as the
        // same bits in another word mean other worlds.
        uint64_t hash = 0xcbf29ce484222325ULL;
        const auto mix = [&hash](uint64_t word) { hash = (hash ^ word) * 0x100000001b3ULL; };
        if (words == 0)
            for (uint32_t to : sorted[world])
                mix(to);
        else
            for (std::size_t word = firstWord[world]; word < endWord[world]; ++word)
                mix(rows[world * words + word] ^ word);
        std::vector<uint32_t>& candidates = byHash[hash];
        auto same = std::find_if(candidates.begin(), candidates.end(),
                                 [&](uint32_t other) { return sameSuccessors(world, other); });
        if (same != candidates.end()) {
            // With successor sets {1}, {2}, {1}, the third world takes the class of the first, and
            // only the first stays a candidate.
            classes[world] = classes[*same];
            continue;
        }
        candidates.push_back(world);
        classes[world] = nbClassesFound++;
    }
}

bool EdgeMembership::has(uint32_t from, uint32_t to) const {
    if (words != 0)
        return (rows[from * words + to / 64] >> (to % 64)) & 1;
    return std::binary_search(sorted[from].begin(), sorted[from].end(), to);
}

bool EdgeMembership::successorsWithin(uint32_t world, uint32_t of) const {
    const Successors successors = relation.successorsOf(world);
    // Takes the cheaper way: 3 successors spread over 10 words are looked up one by one, while 500
    // in those 10 words are compared word by word.
    if (words == 0 || successors.count < endWord[world] - firstWord[world]) {
        for (uint32_t to : successors)
            if (!has(of, to))
                return false;
        return true;
    }
    const uint64_t* inner = rows.data() + std::size_t(world) * words;
    const uint64_t* outer = rows.data() + std::size_t(of) * words;
    // A range that reaches outside the other's has a successor the other lacks, unless it is
    // empty. A world without successors gets this far, as 0 < 0 fails above, and counts as within.
    if (firstWord[world] < firstWord[of] || endWord[world] > endWord[of])
        return firstWord[world] == endWord[world];
    for (std::size_t word = firstWord[world]; word < endWord[world]; ++word)
        if ((inner[word] & ~outer[word]) != 0)
            return false;
    return true;
}
