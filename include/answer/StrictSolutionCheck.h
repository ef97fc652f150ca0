#ifndef MODALCHECK_STRICTSOLUTIONCHECK_H
#define MODALCHECK_STRICTSOLUTIONCHECK_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "answer/RepeatedVariables.h"
#include "answer/SolutionLineObserver.h"

// Refuses the first line of a solution that is not written exactly in the answer format:
//   answer    ::= one status line and, when it says "s SATISFIABLE", the value lines header,
//                 nbWorlds valuations, then edges; comment lines anywhere
//   comment   ::= "c" [ " " anything ]
//   status    ::= "s SATISFIABLE" | "s UNSATISFIABLE"
//   header    ::= "v" nbVariables nbWorlds       two counts, nbWorlds positive
//   valuation ::= "v" { literal } "0"            literals within -nbVariables..nbVariables,
//                                                no variable twice
//   edge      ::= "v" "r" "w"source "w"target    both worlds below nbWorlds
// Tokens are separated by one or more spaces; spaces may end a line, and so may CR LF. The
// reader tells which value line is which. A valuation line whose literals the reader found
// plain (AnswerLine::Literals) and an edge line of the usual shape are checked from what it
// found; only another line is looked at token by token, to tell where it departs.
class StrictSolutionCheck : public SolutionLineObserver {
  public:
    // Where the solution first departs from the format (columns count bytes from 1) and what
    // was expected there. A defect found at the end of the input is placed on the line after
    // the last one.
    struct Defect {
        uint64_t line = 0;
        uint64_t column = 0;
        std::string expected;
    };

    bool acceptLine(const AnswerLine& line) override;
    std::size_t acceptUsualEdges(const AnswerLine::UsualEdges& edges) override;
    bool acceptEnd() override;
    bool wantsLiterals() const override { return true; }
    std::unique_ptr<SolutionLineObserver> observerOfBlock() const override;
    bool joinBlock(SolutionLineObserver& block) override;

    const std::optional<Defect>& defect() const { return found; } // none while well formed
    // The verdict line for the defect: "ERROR: malformed solution, line L column C: ...\n".
    std::string verdictLine() const;

  private:
    enum class Status { none, satisfiable, unsatisfiable };

    std::optional<Defect> found;
    uint64_t nbLines = 0;
    uint64_t statusLine = 0; // the line of the status, 0 while there is none
    Status status = Status::none;
    bool headerRead = false;
    bool valueLineSeen = false;
    uint64_t nbVariables = 0;
    uint64_t nbWorlds = 0;
    uint64_t nbValuationLines = 0;
    uint64_t nbBytes = 0; // of the lines so far
    uint64_t lastLineBytes = 0;
    RepeatedVariables repeats;
    // The check of a block cannot tell whether a status line in it comes first in the answer:
    // it stops there, with no defect found, and the check of the whole reads on from there.
    bool ofBlock = false;

    bool refuse(uint64_t column, std::string expected); // on the current line
    bool refuseAtEnd(std::string expected);
    bool checkStatus(std::string_view body);
    bool checkHeader(std::string_view body);
    bool checkValuation(const AnswerLine& line, std::string_view body);
    bool checkEdge(std::string_view body);
};

#endif
