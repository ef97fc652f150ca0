#ifndef MODALCHECK_BENCH_EVALUATIONSHAPES_H
#define MODALCHECK_BENCH_EVALUATIONSHAPES_H

// Formulas and models where keeping results could cost more than it saves, as problem and
// solution texts. Shared by the benchmark's generator and the end-to-end tests.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace shapes {

struct Shape {
    std::string problem;
    std::string solution;
    uint64_t modalNodes;    // modal operations in the formula as written
    uint64_t worldsReached; // at most
};

inline std::string header(uint64_t nbVariables, uint64_t nbWorlds) {
    return "s SATISFIABLE\nv " + std::to_string(nbVariables) + " " + std::to_string(nbWorlds) +
           "\n";
}

inline std::string edge(uint64_t from, uint64_t to) {
    return "v r w" + std::to_string(from) + " w" + std::to_string(to) + "\n";
}

inline std::string joined(const std::vector<std::string>& operands, const char* separator) {
    std::string text;
    for (const std::string& operand : operands)
        text += (text.empty() ? "" : separator) + operand;
    return text;
}

// World 0 with nbLeaves successors, each edge listed twice, so that every world counts as
// reached twice; every world gets the valuation line valuation.
inline std::string fan(uint32_t nbLeaves, const std::string& valuation) {
    std::string text = header(4, 1 + uint64_t(nbLeaves));
    for (uint32_t w = 0; w <= nbLeaves; ++w)
        text += valuation;
    for (uint32_t w = 1; w <= nbLeaves; ++w)
        text += edge(0, w) + edge(0, w);
    return text;
}

// <r1> p1 & ... & <r1> pN over the fan, no variable with a value: every diamond looks at every
// successor twice, and no result can be reused.
inline Shape fanOfDiamonds(uint32_t nbLeaves = 100000, uint32_t nbDiamonds = 200) {
    std::vector<std::string> diamonds;
    for (uint32_t i = 1; i <= nbDiamonds; ++i)
        diamonds.push_back("<r1> p" + std::to_string(i));
    return {joined(diamonds, " & ") + "\n", fan(nbLeaves, "v 0\n"), nbDiamonds, 1 + nbLeaves};
}

// [r1] ( p1 | ~p1 ) & [r1] ( p2 | ~p2 ) & ... over the fan, every variable with a value.
inline Shape fanOfBoxes(uint32_t nbLeaves = 100000, uint32_t nbBoxes = 200) {
    std::vector<std::string> boxes;
    for (uint32_t i = 0; i < nbBoxes; ++i) {
        const std::string variable = "p" + std::to_string(1 + i % 4);
        boxes.push_back("[r1] ( " + variable + " | ~" + variable + " )");
    }
    return {joined(boxes, " & ") + "\n", fan(nbLeaves, "v 1 -2 3 -4 0\n"), nbBoxes, 1 + nbLeaves};
}

// nbWorlds worlds with random valuations of four variables, each world with nbSuccessors
// successors drawn at random (fixed seed); world 0 is one of them.
inline std::string randomGraph(uint32_t nbWorlds, uint32_t nbSuccessors, unsigned seed,
                               bool p1Everywhere) {
    std::mt19937 random(seed);
    std::string text = header(4, nbWorlds);
    for (uint32_t w = 0; w < nbWorlds; ++w) {
        text += p1Everywhere || random() % 4 != 0 ? "v 1" : "v -1";
        for (int variable = 2; variable <= 4; ++variable)
            text += (random() % 2 ? " " : " -") + std::to_string(variable);
        text += " 0\n";
    }
    for (uint32_t w = 0; w < nbWorlds; ++w)
        for (uint32_t i = 0; i < nbSuccessors; ++i)
            text += edge(w, random() % nbWorlds);
    return text;
}

// [r1] [r1] ( <r1> p1 & <r1> ~p2 & <r1> p3 & <r1> ~p4 ) on a dense random graph.
inline Shape diamondsUnderBoxes(uint32_t nbWorlds = 2000, uint32_t nbSuccessors = 100) {
    return {"[r1] [r1] ( <r1> p1 & <r1> ~p2 & <r1> p3 & <r1> ~p4 )\n",
            randomGraph(nbWorlds, nbSuccessors, 3, false), 6, nbWorlds};
}

// [r1] <r1> [r1] <r1> ... p1, depth modal operators, on a random graph where p1 holds
// everywhere: true, after every box has looked at every successor.
inline Shape alternatingBoxesAndDiamonds(uint32_t depth = 12, uint32_t nbWorlds = 10000,
                                         uint32_t nbSuccessors = 6) {
    std::string formula;
    for (uint32_t i = 0; i < depth; ++i)
        formula += i % 2 == 0 ? "[r1] " : "<r1> ";
    return {formula + "p1\n", randomGraph(nbWorlds, nbSuccessors, 4, true), depth, nbWorlds};
}

// A tree: world w > 0 hangs below (w - 1) / 10, each edge listed twice, under a formula that
// visits every world: every world counts as reached twice, and nothing is met again.
inline Shape treeWithEveryEdgeTwice(uint32_t nbWorlds = 1000000) {
    std::string text = header(4, nbWorlds);
    for (uint32_t w = 0; w < nbWorlds; ++w)
        text += "v 1 -2 0\n";
    for (uint32_t w = 1; w < nbWorlds; ++w)
        text += edge((w - 1) / 10, w) + edge((w - 1) / 10, w);
    return {"[r1] ( p1 | ~p1 ) & [r1] [r1] [r1] [r1] [r1] [r1] ( p2 | ~p2 )\n", text, 7, nbWorlds};
}

// A random formula of about nbNodes nodes and modal depth maxDepth over the tautologies
// ( pK | ~pK ), true in every world of a random graph of nbWorlds worlds (fixed seeds).
inline void trueFormulaBelow(std::string& text, std::mt19937& random, uint32_t budget,
                             uint32_t depth, uint32_t maxDepth, uint64_t& modalNodes) {
    if (budget <= 3) {
        const std::string variable = "p" + std::to_string(1 + random() % 4);
        text += "( " + variable + " | ~" + variable + " )";
        return;
    }
    if (depth < maxDepth && random() % 3 == 0) {
        text += random() % 2 ? "[r1] " : "<r1> ";
        ++modalNodes;
        trueFormulaBelow(text, random, budget - 1, depth + 1, maxDepth, modalNodes);
        return;
    }
    const uint32_t left = 1 + random() % (budget - 2);
    text += "( ";
    trueFormulaBelow(text, random, left, depth, maxDepth, modalNodes);
    text += random() % 8 != 0 ? " & " : " | "; // mostly conjunctions: most of it is evaluated
    trueFormulaBelow(text, random, budget - 1 - left, depth, maxDepth, modalNodes);
    text += " )";
}

inline Shape trueFormulaOfModalDepth(uint32_t nbNodes, uint32_t maxDepth = 10,
                                     uint32_t nbWorlds = 10000, uint32_t nbSuccessors = 2) {
    std::mt19937 random(5);
    Shape shape{"", randomGraph(nbWorlds, nbSuccessors, 6, false), 0, nbWorlds};
    trueFormulaBelow(shape.problem, random, nbNodes, 0, maxDepth, shape.modalNodes);
    shape.problem += "\n";
    return shape;
}

} // namespace shapes

#endif
