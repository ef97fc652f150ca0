#ifndef MODALCHECK_TESTS_PIGEONHOLES_H
#define MODALCHECK_TESTS_PIGEONHOLES_H

#include <string>

// Every pigeon of n + 1 in one of n holes, no two in the same: no model, and a long proof.
inline std::string pigeonholes(int n) {
    std::string text;
    const auto atom = [](int pigeon, int hole) {
        return "p" + std::to_string(pigeon * 100 + hole + 1);
    };
    for (int pigeon = 0; pigeon <= n; ++pigeon) {
        text += text.empty() ? "(" : " & (";
        for (int hole = 0; hole < n; ++hole)
            text += (hole ? " | " : "") + atom(pigeon, hole);
        text += ")";
    }
    for (int hole = 0; hole < n; ++hole)
        for (int first = 0; first <= n; ++first)
            for (int second = first + 1; second <= n; ++second)
                text += " & (~" + atom(first, hole) + " | ~" + atom(second, hole) + ")";
    return text;
}

#endif
