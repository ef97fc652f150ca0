#ifndef MODALCHECK_TEXTRENDERER_H
#define MODALCHECK_TEXTRENDERER_H

#include <cstddef>
#include <cstdio>
#include <string>

struct Verdict;

// The text output of a verdict, the default form: its lines, then what --check-unsat and
// --explain add, each exactly as printed.
class TextRenderer {
  public:
    static std::string text(const Verdict& verdict);
    // Writes the text output from its byte `from` on to out; returns the length of the whole.
    static std::size_t write(const Verdict& verdict, std::size_t from, std::FILE* out);
};

#endif
