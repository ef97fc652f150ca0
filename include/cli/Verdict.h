#ifndef MODALCHECK_VERDICT_H
#define MODALCHECK_VERDICT_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/VerdictClass.h"
#include "explain/WitnessDescription.h"
#include "support/ResourceUse.h"

class Term;

// What a run came to, as a value: its class and exit status, the verdict's text and what the
// options add to it, the failure record, the answer's counts, the time taken, the files and
// what the run used. The run fills it; TextRenderer and JsonRenderer turn it into output.
struct Verdict {
    // The failure record as the evaluation left it, for a result other than true.
    struct Failure {
        int code = 0;               // CODE_*
        uint32_t world = 0;         // meaningful unless code is CODE_NONE
        const Term* node = nullptr; // in the tree, which outlives the run
    };

    // The first place the model's relation fails the frame conditions of the logic asked.
    struct Frame {
        struct Edge {
            uint32_t from;
            uint32_t to;
        };
        std::string logic;             // "KT"
        std::string condition;         // "serial", "reflexive", ..., "euclidean"
        std::vector<uint32_t> worlds;  // as the verdict line names them, in its order
        std::vector<Edge> edges;       // the edges it names
        std::optional<Edge> missing;   // the edge whose absence it is; none for seriality
        std::vector<uint64_t> lines;   // the answer lines the verdict's second line names
    };

    // The answer's header and how many of its value lines were read as what.
    struct Counts {
        uint32_t nbVariables = 0;
        uint32_t nbWorlds = 0;
        uint64_t nbValuationLines = 0;
        uint64_t nbEdgeLines = 0;
    };

    VerdictClass verdictClass = VerdictClass::usage;
    int status = 0; // the exit status the run ends with
    // The verdict lines, or the reader's outcome line standing for them, exactly as printed
    // (each with its line feed); empty when the run ended before a verdict.
    std::string text;
    std::string model;   // --check-unsat: the model refuting the claim, as comment lines
    std::string witness; // --explain: the witness, as comment lines
    std::vector<DescribedStep> witnessSteps; // --explain: the same witness as data
    // The scanner's and the parser's lines about the problem file, as printed; kept only by a
    // run whose output is JSON (the text output prints them as they come).
    std::string messages;
    std::optional<Failure> failure; // only when the formula was evaluated and is not true
    bool frameAsked = false;        // a logic with frame conditions was asked for
    std::optional<Frame> frame;     // the first violation of them by the model, if any
    Counts counts;
    double seconds = 0; // real time since the run started
    // The files as named ("-": standard input); none for a manifest line that names no pair.
    std::optional<std::string> problem;
    std::optional<std::string> answer;
    std::string error; // what the run wrote on standard error
    ResourceUse resources;
    std::optional<uint64_t> manifestLine; // in a batch, the line of the manifest naming the pair
};

#endif
