/*
 * Finds variables repeated within a line, using a table bounded by the bytes read and a sorted
 * list for larger variables.
 */
#include "answer/RepeatedVariables.h"

#include <algorithm>

void RepeatedVariables::startLine(uint64_t bytesRead) {
    if (++line == 0) { // after 2^32 - 1 lines the marks are cleared and counting starts again
        std::fill(lineOf.begin(), lineOf.end(), 0);
        line = 1;
    }
    tableBound = bytesRead;
    untabled.clear();
}

bool RepeatedVariables::makeRoom(uint64_t variable, uint64_t column) {
    if (variable > tableBound) {
        untabled.push_back(Place{variable, column});
        return false;
    }
    // With 40 entries and a bound of 100, variable 50 makes the table max(51, 80) = 80 entries.
    const uint64_t doubled = std::min<uint64_t>(2 * lineOf.size(), tableBound + 1);
    lineOf.resize(std::max<uint64_t>(variable + 1, doubled));
    return true;
}

std::optional<RepeatedVariables::Place> RepeatedVariables::leftmostUntabled() {
    std::sort(untabled.begin(), untabled.end(), [](const Place& a, const Place& b) {
        return a.variable != b.variable ? a.variable < b.variable : a.column < b.column;
    });
    std::optional<Place> leftmost;
    // Equal variables are now neighbours with rising columns, so entry i is a repeat, never a
    // first appearance.
    for (std::size_t i = 1; i < untabled.size(); ++i)
        if (untabled[i].variable == untabled[i - 1].variable &&
            (!leftmost || untabled[i].column < leftmost->column))
            leftmost = untabled[i];
    return leftmost;
}
