#ifndef MODALCHECK_PROBLEMREADING_H
#define MODALCHECK_PROBLEMREADING_H

#include <string>

class SourceSpans;

// How a run reads its problem file, and where the lines the scanner and the parser report go.
// The scanner and the parser take no arguments, so they find the reading of the run under way
// through ProblemReading::current(): the defaults below until a run puts its own in place.
struct ProblemReading {
    char atomLetter = 'p';           // the letter atoms are written with: 'p' or 'v'
    bool parserLimit = true;         // the parser's stack stops at 10000 entries
    SourceSpans* spans = nullptr;    // where the parser notes each node's bytes; null: nowhere
    std::string* messages = nullptr; // where the lines are kept; null: printed on stdout at once

    // A line about the problem file: a scanner warning or rejection, a parser error.
    void message(const char* format, ...) __attribute__((format(printf, 2, 3)));

    static ProblemReading& current() { return *inUse; }
    // Puts a run's reading in place, until it is replaced; null: the defaults again.
    static void use(ProblemReading* reading);

  private:
    static ProblemReading* inUse; // never null
};

#endif
