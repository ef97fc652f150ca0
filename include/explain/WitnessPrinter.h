#ifndef MODALCHECK_WITNESSPRINTER_H
#define MODALCHECK_WITNESSPRINTER_H

#include <string>
#include <vector>

#include "explain/Witness.h"

class AnswerLines;
class Kripke;
class SourceSpans;

// The steps of a witness as comment lines ("c " and two blanks per level), one line a step,
// naming worlds as w_N, the answer lines of valuations and edges, and beside a node of the
// normalised tree the text it was written as, where the spans know it.
class WitnessPrinter {
  public:
    static constexpr std::size_t maxFormulaLength = 60;

    // spans: null when the texts as written are not known
    WitnessPrinter(const Kripke& model, const AnswerLines& lines, const SourceSpans* spans)
        : model(model), lines(lines), spans(spans) {}

    std::string lineOf(const Witness::Step& step) const; // without "c " and the line feed
    std::string print(const std::vector<Witness::Step>& steps) const; // the heading and steps

  private:
    const Kripke& model;
    const AnswerLines& lines;
    const SourceSpans* spans;

    std::string subject(const Witness::Step& step) const;
    std::string literalReason(const Witness::Step& step) const;
    std::string answerLine(uint64_t line) const;
};

#endif
