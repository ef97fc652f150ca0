#ifndef MODALCHECK_WITNESSPRINTER_H
#define MODALCHECK_WITNESSPRINTER_H

#include <string>
#include <vector>

#include "explain/Witness.h"
#include "explain/WitnessDescription.h"

class AnswerLines;
class Kripke;
class SourceSpans;

// The steps of a witness as comment lines ("c " and two blanks per level), one line a step,
// naming worlds as w_N, the answer lines of valuations and edges, and beside a node of the
// normalised tree the text it was written as, where that differs, and where it stands in the
// problem file.
class WitnessPrinter {
  public:
    // spans: null when the texts as written and their places are not known
    WitnessPrinter(const Kripke& model, const AnswerLines& lines, const SourceSpans* spans)
        : description(model, lines, spans) {}

    static std::string lineOf(const DescribedStep& step); // without "c " and the line feed
    std::string lineOf(const Witness::Step& step) const { return lineOf(description.describe(step)); }
    static std::string print(const std::vector<DescribedStep>& steps); // the heading and steps
    std::string print(const std::vector<Witness::Step>& steps) const {
        return print(description.describe(steps));
    }

  private:
    WitnessDescription description;
};

#endif
