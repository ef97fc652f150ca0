#ifndef MODALCHECK_LOGICFRAME_H
#define MODALCHECK_LOGICFRAME_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "answer/AnswerLines.h"
#include "answer/SolutionObserverPair.h"
#include "cli/Verdict.h"
#include "explain/FrameExplanation.h"
#include "logic/FrameViolation.h"
#include "logic/Logic.h"

class Kripke;

// What --logic and --frame-closure add to a run. The model's relation is checked against the
// frame conditions of the logic, the answer's lines being noted while it is read for those a
// violation names; or, with --frame-closure, the model's users are given the smallest relation
// that holds its edges and meets them, which names no line. K has no conditions: for K nothing
// is noted, checked or closed.
class LogicFrame {
  public:
    LogicFrame(Logic logic, bool closure);
    LogicFrame(const LogicFrame&) = delete;
    LogicFrame& operator=(const LogicFrame&) = delete;

    bool wanted() const { return hasConditions; } // the logic has frame conditions
    bool closes() const { return hasConditions && closure; }
    Logic logic() const { return asked; }

    // The observer the answer is read through: `other`, and the answer lines for a check.
    SolutionLineObserver* observer(SolutionLineObserver* other);

    // The first violation of the conditions by the model's relation, as FrameCheck finds it.
    std::optional<FrameViolation> check(const Kripke& model) const;
    // The closure of the model's relation becomes its relation; false when the relation
    // reaches too many worlds for it.
    bool close(Kripke& model);

    // The verdict of a violation: "ERROR: the model is not a KT model: " and its description,
    // then the line that names the answer lines involved.
    std::string verdictText(const FrameViolation& violation, const Kripke& model) const;
    // The same for the JSON object.
    Verdict::Frame frameOf(const FrameViolation& violation, const Kripke& model) const;
    // The verdict when the relation is too large to close.
    std::string tooLargeLine(const Kripke& model) const;
    // The answer lines of what the violation names, for --explain.
    FrameExplanation::Lines linesOf(const FrameViolation& violation) const;

  private:
    struct Named; // the worlds, edges and answer lines a violation names

    Logic asked;
    bool hasConditions;
    bool closure;
    AnswerLines lines;
    std::unique_ptr<SolutionObserverPair> pair;

    Named named(const FrameViolation& violation, const Kripke& model) const;
};

#endif
