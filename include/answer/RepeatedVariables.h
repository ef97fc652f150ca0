#ifndef MODALCHECK_REPEATEDVARIABLES_H
#define MODALCHECK_REPEATEDVARIABLES_H

#include <cstdint>
#include <optional>
#include <vector>

// Finds a variable written twice on one world's valuation line, in time linear in the line.
// Variables up to a bound that grows with the text read are marked in a table, so the table
// never outgrows the input; larger ones, each written with many digits and so rare, are
// sorted when the line ends.
class RepeatedVariables {
  public:
    struct Place {
        uint64_t variable;
        uint64_t column;
    };

    // A new line; bytesRead (the whole answer's so far) bounds the table.
    void startLine(uint64_t bytesRead);
    // Records a variable of the line; true when the table shows it earlier on the same line.
    bool add(uint64_t variable, uint64_t column) {
        if (variable >= lineOf.size() && !makeRoom(variable, column))
            return false;
        const bool repeated = lineOf[variable] == line;
        lineOf[variable] = line;
        return repeated;
    }
    // The leftmost second appearance, among the variables too large for the table.
    std::optional<Place> leftmostUntabled();

  private:
    std::vector<uint32_t> lineOf; // per variable, the number of the line that last gave it
    uint32_t line = 0;            // numbers lines from 1: 0 marks no line
    uint64_t tableBound = 0;
    std::vector<Place> untabled;

    // Grows the table to hold variable, or keeps it aside (false) when it is beyond the bound.
    bool makeRoom(uint64_t variable, uint64_t column);
};

#endif
