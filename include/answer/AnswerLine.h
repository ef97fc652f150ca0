#ifndef MODALCHECK_ANSWERLINE_H
#define MODALCHECK_ANSWERLINE_H

#include <cstddef>
#include <cstdint>
#include <string_view>

// What the reader made of one line of an answer: the event the observers of the reading see.
struct AnswerLine {
    enum class Kind : uint8_t { comment, header, valuation, edge, other };
    // What the line says anywhere in it, "s SATISFIABLE" or "s UNSATISFIABLE"; a comment
    // says nothing.
    enum class Status : uint8_t { none, satisfiable, unsatisfiable };

    // Of a valuation line, when an observer asks for them: enough to tell that the line is a
    // plain list of distinct literals closed by 0 without looking at its tokens again.
    struct Literals {
        // The tokens but a closing 0: another 0 counts as a literal that gives no value.
        uint64_t nbLiterals = 0;
        uint64_t nbVariables = 0; // distinct variables the line gives a value
        uint32_t largest = 0;     // variable
        // Every token is digits after an optional minus, fewer than eight of them (the last
        // perhaps followed by a carriage return); false also when the reader did not look.
        bool integers = false;
        bool closed = false; // the last token is 0 without a sign
        // The literals are of the variables 1, 2, 3... in turn, so distinct: nbVariables is
        // nbLiterals; false also when the reader did not look.
        bool inOrder = false;
    };

    std::string_view text; // the line, with its line feed when the input had one
    Kind kind = Kind::other;
    Status status = Status::none;
    int32_t counts[2] = {0, 0}; // header: the numbers of its first two tokens (0 for none)
    uint64_t world = 0;         // valuation: its world
    bool literalsKnown = false; // valuation: literals was filled
    Literals literals;
    // edge: its ends, as the line gives them or kept from the edge line before. A block read
    // apart does not know the ends that its first edge lines keep from a block before it.
    uint32_t source = 0;
    uint32_t target = 0;
    bool sourceKnown = true;
    bool targetKnown = true;

    // A stretch of edge lines of the usual shape (UsualEdgeLine), one after another, each
    // line's ends known; line i spans lineStarts[i] to lineStarts[i + 1], its line feed
    // included unless the input lacked the last one.
    struct UsualEdges {
        struct Edge {
            uint32_t source;
            uint32_t target;
            uint32_t targetAt; // the offset of the target's first byte in its line
        };
        const Edge* edges;
        const char* const* lineStarts;
        std::size_t count;
        bool lastLineFeedAdded;

        AnswerLine line(std::size_t index) const; // as a line of its own
    };

    // The line without its line feed and a carriage return before it.
    std::string_view body() const {
        std::string_view line = text;
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }
};

inline AnswerLine AnswerLine::UsualEdges::line(std::size_t index) const {
    AnswerLine line;
    const bool added = lastLineFeedAdded && index + 1 == count;
    line.text = std::string_view(lineStarts[index],
                                 std::size_t(lineStarts[index + 1] - lineStarts[index]) - added);
    line.kind = Kind::edge;
    line.source = edges[index].source;
    line.target = edges[index].target;
    return line;
}

#endif
