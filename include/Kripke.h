#ifndef MODALCHECK_KRIPKE_H
#define MODALCHECK_KRIPKE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "answer/ReaderKernel.h"
#include "model/EdgeIndex.h"
#include "model/Successors.h"
#include "model/Valuations.h"

class SolutionLineObserver;

// The model a solver printed: worlds 0 to nbWorlds - 1, one accessibility relation, and in
// every world a value +1, -1 or 0 (none) for each variable.
class Kripke {
  public:
    uint32_t nbVariables = 0; // first number of the header
    uint32_t nbWorlds = 0;    // second number of the header; 0 until a header is read
    uint64_t nbValuationLines = 0; // value lines read as valuations of worlds, so far
    uint64_t nbEdgeLines = 0;      // value lines read as edges, so far
    // The header's two numbers, those below 1 as 0, also when they declare no model.
    uint32_t declaredVariables = 0;
    uint32_t declaredWorlds = 0;

    // What the reading of the solution came to.
    enum class Outcome {
        accepted,       // marked satisfiable: the model is there to be checked
        unsatisfiable,  // a line says "s UNSATISFIABLE"
        noModel,        // the header declares no variables or no worlds
        notSatisfiable, // no line says "s SATISFIABLE"
        unavailable,    // there is no standard input to read
        unreadable,     // a read of the answer failed: readError tells why
        refused,        // the line observer refused a line or the end: nothing is reported
    };
    Outcome outcome = Outcome::accepted;
    int readError = 0; // the errno of the failed read, for the unreadable outcome
    SolutionLineObserver* lineObserver = nullptr; // set before reading, to see every line
    // Off: a claim of unsatisfiability ends the reading without its outcome line, for a caller
    // that checks the claim itself. The refused outcome has no line either: its observer tells.
    bool reportsUnsatisfiable = true;
    // The threads a long answer may be read on; 0: one for each processor the process may run
    // on that is idle when the reading starts, up to 8. The model is the same whatever their
    // number, and whatever the kernel that reads it.
    unsigned nbReadingThreads = 0;
    ReaderKernel readerKernel = ReaderKernel::fast;
    // The values of variable 0 by world (+1, -1, 0), which no answer can give; set by a caller
    // that knows them. Worlds beyond have no value for it.
    std::vector<int8_t> variableZero;

    Kripke();
    ~Kripke();
    Kripke(const Kripke&) = delete;
    Kripke& operator=(const Kripke&) = delete;

    // Reads the whole solution from fd (a negative fd: standard input is not available).
    // Returns nothing when the solution is accepted; otherwise outcome tells which it was, its
    // line is reported in reportedLine, and the result is the status the run ends with: 0, or
    // unavailableStatus and unreadableStatus for an answer that cannot be read.
    static constexpr int unavailableStatus = -2;
    static constexpr int unreadableStatus = 6;
    std::optional<int> parseSolutionFile(int fd);
    // The line a rejected answer is reported with, which stands for the verdict; empty for an
    // answer that cannot be read (reported on standard error) and a refused one (its observer
    // tells).
    std::string reportedLine;

    bool hasWorld(uint32_t world) const { return world < nbWorlds; } // a header was read, and so on
    int valueOf(uint32_t world, int32_t variable) const { // +1, -1, or 0 for no value
        if (variable == 0)
            return world < variableZero.size() && world < nbWorlds ? variableZero[world] : 0;
        return world < nbWorlds ? valuations.valueOf(world, variable) : 0;
    }
    Successors successorsOf(uint32_t world) const { // empty for a world without edges
        return world < nbWorlds ? edges.successorsOf(world) : Successors{};
    }
    bool isShared(uint32_t world) const;                 // two or more edges lead to the world
    bool hasSharedWorld() const { return edges.hasSharedWorld(); } // isShared for some world

    // The relation becomes the one given, world by world (the successors of the worlds beyond
    // the lists, or beyond the model, none), in place of the one read: for a caller that
    // evaluates on a closure of it.
    void replaceRelation(const std::vector<std::vector<uint32_t>>& successors);

  private:
    friend class AnswerGrammar; // which fills the model
    friend class BlockReading;  // which fills the models of blocks read apart

    Valuations valuations; // of the worlds that got a valuation line
    EdgeIndex edges;       // from worlds of the model: no other source is ever reached
};

#endif
