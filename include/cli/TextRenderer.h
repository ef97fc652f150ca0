#ifndef MODALCHECK_TEXTRENDERER_H
#define MODALCHECK_TEXTRENDERER_H

#include <string>

struct Verdict;

// The text output of a verdict, the default form: its lines, then what --check-unsat and
// --explain add, each exactly as printed.
class TextRenderer {
  public:
    static std::string text(const Verdict& verdict);
};

#endif
