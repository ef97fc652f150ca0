#ifndef MODALCHECK_EXPLANATION_H
#define MODALCHECK_EXPLANATION_H

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "answer/AnswerLines.h"
#include "answer/SolutionObserverPair.h"
#include "explain/WitnessDescription.h"
#include "formula/SourceSpans.h"

class Kripke;
class Term;

// What --explain and --dot add to a run: where in the problem file the scanner or parser
// stopped, and after the verdict the witness of a false or unknown result, and the graph of the
// model. Without either option every call does nothing. The witness takes about nbSteps steps
// (0: as many as it has); the graph shows every world with wholeModel, else a large model only
// around the witness.
class Explanation {
  public:
    Explanation(bool explain, std::string dotPath, std::string problemPath,
                std::size_t nbSteps = 40, bool wholeModel = false);
    ~Explanation();
    Explanation(const Explanation&) = delete;
    Explanation& operator=(const Explanation&) = delete;

    bool wanted() const { return explain || !dotPath.empty(); }
    // Where the parser is to note the bytes each node was read from; null when not needed.
    SourceSpans* spans() { return sourceSpans ? &*sourceSpans : nullptr; }

    // After the parser: the located error line when a message about the problem was printed
    // (parsed as yyparse returned), and the spans settled for the normalisation.
    void afterParsing(int parsed, const Term* root);
    // The observer the answer is read through: `other` and the answer lines, when needed.
    SolutionLineObserver* observer(SolutionLineObserver* other);
    // After the verdict: the witness, appended to lines as comment lines, and the graph. False
    // when the graph could not be written (reported on standard error).
    bool afterVerdict(int result, const Kripke& model, const Term* root, std::string& lines);
    // The witness appended after the verdict, as data (WitnessJson renders it); empty before,
    // and when there is none.
    const std::vector<DescribedStep>& witness() const { return described; }

  private:
    bool explain;
    std::string dotPath;
    std::string problemPath;
    std::size_t nbSteps;
    bool wholeModel;
    std::optional<SourceSpans> sourceSpans; // with --explain
    AnswerLines answerLines;
    std::unique_ptr<SolutionObserverPair> pair;
    std::vector<DescribedStep> described;
};

#endif
