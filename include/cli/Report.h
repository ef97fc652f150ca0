#ifndef MODALCHECK_REPORT_H
#define MODALCHECK_REPORT_H

#include <string>

// Where the run's standard output goes. By default every line is written to stdout as it comes;
// a run that reports in another form (JSON) collects the lines instead, the problem file's
// messages (scanner and parser) apart from the verdict lines (the solution reader's outcomes and
// the verdict), each exactly as it would have been printed.
class Report {
  public:
    // A line about the problem file: the scanner's warnings and rejections, the parser's errors.
    static void message(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // The verdict, or the solution reader's outcome that stands in its place.
    static void verdict(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Collects what follows into the two texts instead of printing it; null pointers print again.
    static void collect(std::string* messages, std::string* verdicts);
};

#endif
