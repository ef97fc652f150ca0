#ifndef MODALCHECK_WITNESSDESCRIPTION_H
#define MODALCHECK_WITNESSDESCRIPTION_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "explain/Witness.h"
#include "formula/SourceSpans.h"

class AnswerLines;
class Kripke;

// A step of a witness with all that is told about it, in its text line and in JSON alike.
struct DescribedStep {
    struct Edge {
        uint32_t from;
        uint32_t index;      // the successor number of `world` among those of `from`, from 0
        uint64_t answerLine; // 0: not known
    };
    struct Literal {
        int32_t variable;
        bool negated;
        int valueInWorld;       // +1, -1, or 0 for no value
        uint64_t valuationLine; // of the world; 0: none
    };

    Witness::Kind kind;
    unsigned depth;
    uint32_t world;
    int value; // CHECK_FALSE or CHECK_UNKNOWN; for `more`, unused
    std::optional<Edge> edge;
    std::string formula;                // the normalised subformula, cut; for `more`, empty
    std::optional<std::string> written; // the text it was written as, where that differs
    std::optional<SourceSpans::Position> position;
    std::string reason; // why it has its value; for `more`, what is left out
    std::optional<Literal> literal;
    uint64_t nbItems;   // operands of a list, successors of a modal node, items left out
    uint64_t nbFalse;   // of a list
    uint64_t nbUnknown; // of a list
};

// Turns the steps of a witness into what is told about them: texts of the formula, places in
// the problem file and in the answer, and the reasons in words.
class WitnessDescription {
  public:
    static constexpr std::size_t maxFormulaLength = 60;

    // spans: null when the texts as written and their places are not known
    WitnessDescription(const Kripke& model, const AnswerLines& lines, const SourceSpans* spans)
        : model(model), lines(lines), spans(spans) {}

    DescribedStep describe(const Witness::Step& step) const;
    std::vector<DescribedStep> describe(const std::vector<Witness::Step>& steps) const;

    static const char* kindName(Witness::Kind kind); // as JSON names it
    static const char* valueName(int value);         // "false", "true" or "unknown"
    static std::string worldName(uint32_t world);    // "w_N"

  private:
    const Kripke& model;
    const AnswerLines& lines;
    const SourceSpans* spans;

    std::string reasonOf(const Witness::Step& step) const;
    std::string literalReason(const Witness::Step& step) const;
};

#endif
