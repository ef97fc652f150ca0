/*
 * Ties each logic to its name and to the conditions on its frames in one table, which the lookups
 * by logic and by name both scan.
 */
#include "logic/Logic.h"

namespace {

struct Row {
    Logic logic;
    const char* name;
    FrameConditions conditions; // serial, reflexive, symmetric, transitive, Euclidean
};

// The flags go by position. S5 leaves Euclidean false, though symmetric and transitive together
// imply it.
const Row rows[] = {
    {Logic::K, "K", {}},
    {Logic::KD, "KD", {true, false, false, false, false}},
    {Logic::KT, "KT", {false, true, false, false, false}},
    {Logic::KB, "KB", {false, false, true, false, false}},
    {Logic::K4, "K4", {false, false, false, true, false}},
    {Logic::K5, "K5", {false, false, false, false, true}},
    {Logic::KD45, "KD45", {true, false, false, true, true}},
    {Logic::S4, "S4", {false, true, false, true, false}},
    {Logic::S5, "S5", {false, true, true, true, false}},
};

const Row& rowOf(Logic logic) {
    for (const Row& row : rows)
        if (row.logic == logic)
            return row;
    // A logic without a row gets the first one, so K has to stay there.
    return rows[0];
}

} // namespace

FrameConditions conditionsOf(Logic logic) {
    return rowOf(logic).conditions;
}

const char* nameOf(Logic logic) {
    return rowOf(logic).name;
}

// The match is exact, case included: "s4" finds nothing.
std::optional<Logic> logicNamed(std::string_view name) {
    for (const Row& row : rows)
        if (name == row.name)
            return row.logic;
    return std::nullopt;
}
