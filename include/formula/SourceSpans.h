#ifndef MODALCHECK_SOURCESPANS_H
#define MODALCHECK_SOURCESPANS_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Term;

// Which bytes of the problem file each node was parsed from, kept by a run that asks for them
// (the parser notes them through ProblemReading::spans), so that a node of the normalised tree
// can be shown as the user wrote it, and where it stands in the file.
class SourceSpans {
  public:
    explicit SourceSpans(std::string problemPath) : path(std::move(problemPath)) {}

    void note(const Term* node, unsigned long long begin, unsigned long long end);
    // Before the normalisation: which spans will stand for the negation of their node.
    void settle(const Term* root);

    // The text a node of the normalised tree was written as, equivalent to it, blanks and
    // comments folded and cut to about maxLength bytes; nothing when no such text is known.
    std::optional<std::string> textOf(const Term* node, std::size_t maxLength) const;

    // Where the text of a node of the normalised tree begins in the problem file (line and
    // column from 1, in bytes); for a node the normalisation made, where its first operand's
    // does. Nothing for a node without such a text, and a copy made for an equivalence.
    struct Position {
        unsigned long long line;
        unsigned long long column;
    };
    std::optional<Position> positionOf(const Term* node) const;

  private:
    struct Span {
        const Term* node;
        unsigned long long begin;
        uint32_t length;       // of the text, at most UINT32_MAX
        bool negatedWhenNoted; // the text includes every "~" the node had by then
        bool negatesNode;      // after the normalisation the text is the node's negation
    };
    // In the order noted until the first look-up sorts them by node, the last noted of a node
    // kept.
    mutable std::vector<Span> spans;
    mutable bool sorted = false;
    std::string path;
    mutable std::vector<unsigned long long> lineFeeds; // their offsets, read at the first need
    mutable bool lineFeedsRead = false;

    Span* find(const Term* node) const; // sorts the spans at the first look-up
};

#endif
