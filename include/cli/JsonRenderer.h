#ifndef MODALCHECK_JSONRENDERER_H
#define MODALCHECK_JSONRENDERER_H

#include <string>

struct Verdict;

// The JSON output of a verdict: one object on one line, ended by a line feed, with the fields
// class, status, verdict (its text output), messages, failure, declared, read and seconds, in
// that order.
class JsonRenderer {
  public:
    static std::string text(const Verdict& verdict); // throws std::bad_alloc
};

#endif
