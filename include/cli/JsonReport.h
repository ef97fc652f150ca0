#ifndef MODALCHECK_JSONREPORT_H
#define MODALCHECK_JSONREPORT_H

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/VerdictClass.h"

class Kripke;

// The one JSON object that stands for a run's standard output under --format=json. It collects
// the lines the run would have printed (through Report) and, at the end, puts them together
// with the class, the exit status, the failure record, the model's counts and the time taken.
// Fields come out in a fixed order: the standard ones first, then those added with add().
class JsonReport {
  public:
    JsonReport(); // the clock of "seconds" starts here; nothing is allocated yet
    ~JsonReport();
    JsonReport(const JsonReport&) = delete;
    JsonReport& operator=(const JsonReport&) = delete;

    void collectOutput(); // from now on Report's lines are kept here instead of printed
    void add(const std::string& name, nlohmann::ordered_json value); // a field of its own
    void setEnding(VerdictClass verdict, int status);                // "class" and "status"
    void noteEvaluation(int checkResult); // a result other than true adds the failure record

    // The whole object on one line, ended by a line feed.
    std::string text(const Kripke& model) const;
    // The object the time limit prints instead: that verdict line, and the time until now plus
    // the limit.
    std::string timeLimitText(const Kripke& model, const std::string& verdictLine,
                              unsigned limitSeconds) const;

  private:
    std::chrono::steady_clock::time_point start;
    std::string messages; // the scanner's and parser's lines, as printed
    std::string verdicts; // the reader's outcome or the verdict, as printed
    VerdictClass verdict = VerdictClass::usage;
    int status = 0;
    bool evaluatedUntrue = false;
    nlohmann::ordered_json added; // null until a field is added

    std::string build(const Kripke& model, const std::string& verdictText, double seconds) const;
};

#endif
