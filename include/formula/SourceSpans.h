#ifndef MODALCHECK_SOURCESPANS_H
#define MODALCHECK_SOURCESPANS_H

#include <optional>
#include <string>
#include <utility>

#include "support/AddressTable.h"

class Term;

// Which bytes of the problem file each node was parsed from, kept by a run that asks for them
// (the parser notes them through ProblemReading::spans), so that a node of the normalised tree
// can be shown as the user wrote it.
class SourceSpans {
  public:
    explicit SourceSpans(std::string problemPath) : path(std::move(problemPath)) {}

    void note(const Term* node, unsigned long long begin, unsigned long long end);
    // Before the normalisation: which spans will stand for the negation of their node.
    void settle(const Term* root);

    // The text a node of the normalised tree was written as, equivalent to it, blanks and
    // comments folded and cut to about maxLength bytes; nothing when no such text is known.
    std::optional<std::string> textOf(const Term* node, std::size_t maxLength) const;

  private:
    struct Span {
        unsigned long long begin;
        unsigned long long end;
        bool negatedWhenNoted; // the text includes every "~" the node had by then
        const Term* operand;   // the first child; a modal node with another one later absorbed
                               // boxes, and its text no longer stands for it
        bool negatesNode;      // after the normalisation the text is the node's negation
    };
    AddressTable<Span> spans; // by node, with 0 for the number
    std::string path;
};

#endif
