#ifndef MODALCHECK_LOGIC_H
#define MODALCHECK_LOGIC_H

#include <optional>
#include <string_view>

// The normal modal logics a model may be asked to be a model of, each by the conditions its
// frames meet.
enum class Logic { K, KD, KT, KB, K4, K5, KD45, S4, S5 };

// What a frame of the logic meets, in the order they are checked.
struct FrameConditions {
    bool serial = false;     // every world has a successor
    bool reflexive = false;  // every world is its own successor
    bool symmetric = false;  // an edge u -> v has its edge v -> u
    bool transitive = false; // u -> v -> w has its edge u -> w
    bool euclidean = false;  // u -> v and u -> w have their edge v -> w
};

FrameConditions conditionsOf(Logic logic);
const char* nameOf(Logic logic);                        // "K", "KD", ..., "S5"
std::optional<Logic> logicNamed(std::string_view name); // exactly one of the names

#endif
