#ifndef MODALCHECK_ANSWERGRAMMAR_H
#define MODALCHECK_ANSWERGRAMMAR_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Kripke.h"
#include "answer/AnswerLine.h"
#include "answer/SolutionLineObserver.h"

// The one grammar of an answer, and what each line gives the model:
//   answer    ::= { line }
//   line      ::= comment | valueLine | other
//   comment   ::= 'c' ...                             skipped whole
//   valueLine ::= header                              the first 'v' line
//               | valuation                           the next nbWorlds 'v' lines
//               | edge                                every later 'v' line
//   header    ::= 'v' nbVariables nbWorlds { ignored }              both above 0, or no model
//   valuation ::= 'v' { literal }                     the next world; a literal 0 stores nothing
//   edge      ::= 'v' ignored [ end [ end { ignored } ] ]           source, then target
//   end       ::= any byte, then a number             a missing end keeps the one before
//   other     ::= any other line
// Any line but a comment may say "s SATISFIABLE" anywhere in it, which marks the answer
// satisfiable, or "s UNSATISFIABLE", which ends the reading. Tokens are the runs of bytes
// between spaces (a tab separates nothing); the line feed belongs to the last token, and is a
// token of its own after a space. Every number follows NumberReader's rule.
//
// A kernel cuts the input into lines and reads each one: by the general reading here, or by a
// faster one of its own that makes the same AnswerLine of it; accept applies the line. A block
// of lines read apart has a grammar of its own, which its reading's joins into the whole.
class AnswerGrammar {
  public:
    enum class Stage : uint8_t { beforeHeader, valuations, edges };

    // The ends an edge line keeps from the one before.
    struct Ends {
        uint32_t source = 0;
        uint32_t target = 0;
        bool sourceKnown = true; // false in a block read apart, until one of its lines gives it
        bool targetKnown = true;
    };

    // The reading of a whole answer into model, which observer (if any) watches.
    AnswerGrammar(Kripke& model, SolutionLineObserver* observer);
    // The reading of a block of lines after the header, into a model of its own, the first of
    // them after nbValuationLinesBefore valuation lines; the header gave the counts.
    AnswerGrammar(Kripke& part, uint32_t nbVariables, uint32_t nbWorlds,
                  uint64_t nbValuationLinesBefore, SolutionLineObserver* observer);

    // The general reading of the line from text (its first byte) to its line feed at lineEnd;
    // lineFeedAdded: the input lacked it. False when the line ends the reading.
    bool readLine(const char* text, const char* lineEnd, bool lineFeedAdded);

    // Applies a line read: the observer sees it, then its status and what it gives the model
    // take effect. False when it ends the reading.
    bool accept(const AnswerLine& line) {
        if (observer != nullptr && !observerAccepts(line))
            return false;
        if (line.kind == AnswerLine::Kind::valuation)
            applyValuation(); // read, it counts even when it ends the reading
        if (!applyStatus(line.status))
            return false;
        switch (line.kind) {
        case AnswerLine::Kind::edge:
            if (line.sourceKnown && line.targetKnown)
                applyEdge(line.source, line.target);
            else
                keepOpen(line);
            break;
        case AnswerLine::Kind::header:
            return applyHeader(line.counts);
        case AnswerLine::Kind::valuation:
        case AnswerLine::Kind::comment:
        case AnswerLine::Kind::other:
            break;
        }
        return true;
    }

    // Applies a stretch of usual edge lines, shown to the observer at once: how many of them
    // it accepted, fewer ending the reading at the next one.
    std::size_t acceptUsualEdges(const AnswerLine::UsualEdges& edges) {
        const std::size_t accepted = observer->acceptUsualEdges(edges);
        for (std::size_t index = 0; index < accepted; ++index)
            applyEdge(edges.edges[index].source, edges.edges[index].target);
        if (accepted < edges.count)
            ending = Kripke::Outcome::refused;
        return accepted;
    }

    // What a line gives, for a kernel that reads it without an observer to show it to: its
    // status (false when it ends the reading), a valuation line's world (before its status),
    // an edge line's edge with both its ends.
    bool applyStatus(AnswerLine::Status status) {
        if (status == AnswerLine::Status::unsatisfiable) {
            ending = Kripke::Outcome::unsatisfiable;
            return false;
        }
        satisfiable = satisfiable || status == AnswerLine::Status::satisfiable;
        return true;
    }
    void applyValuation() {
        if (++model.nbValuationLines == model.nbWorlds)
            currentStage = Stage::edges;
    }
    // An edge from a world that is not one of the model's is left out.
    void applyEdge(uint32_t source, uint32_t target) {
        ++model.nbEdgeLines;
        if (source < model.nbWorlds)
            model.edges.add(source, target);
    }

    // The end of the input: the outcome of the whole answer. Edges out of order are grouped on
    // nbThreads threads besides this one.
    Kripke::Outcome finish(unsigned nbThreads);
    // A read failed (errno error): the reading ends there.
    Kripke::Outcome endUnreadable(int error);
    // What joining a block came to: its lines joined whole; a line of it ended the reading;
    // or its observer stopped at a line that only the whole can judge (a status line, which
    // the observer of the whole tells right or wrong), from which the whole reads on.
    enum class Joined { whole, ended, readOnFromStop };
    // Joins what a block read apart gave, in input order, as if its lines had been read here;
    // the arrays of the model make room for expectedWorlds and expectedEdges in all when they
    // grow.
    Joined join(AnswerGrammar& block, std::size_t expectedWorlds, std::size_t expectedEdges);

    bool observed() const { return observer != nullptr; }
    const SolutionLineObserver* observerOfLines() const { return observer; }
    // Whether the lines it reads make the Literals of valuation lines.
    bool wantsLiterals() const { return literalsWanted; }
    Stage stage() const { return currentStage; }
    Ends& ends() { return edgeEnds; }
    Valuations& valuations() { return model.valuations; }
    const Kripke& modelSoFar() const { return model; }
    // The outcome that ended the reading, if a line or a failed read did.
    const std::optional<Kripke::Outcome>& endingOutcome() const { return ending; }

    static AnswerLine::Status statusOf(const char* text, const char* end);

  private:
    Kripke& model;
    SolutionLineObserver* observer;
    bool literalsWanted;
    Stage currentStage = Stage::beforeHeader;
    bool satisfiable = false;
    std::optional<Kripke::Outcome> ending;
    Ends edgeEnds;
    std::vector<Ends> openEdges; // edge lines that keep ends from the blocks before

    bool observerAccepts(const AnswerLine& line);
    bool applyHeader(const int32_t (&counts)[2]);
    void keepOpen(const AnswerLine& line);
    void readHeader(const char* text, const char* end, AnswerLine& line);
    void readValuation(const char* text, const char* end, AnswerLine& line);
    void readEdge(const char* text, const char* end, AnswerLine& line);
};

#endif
