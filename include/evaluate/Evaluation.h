#ifndef MODALCHECK_EVALUATION_H
#define MODALCHECK_EVALUATION_H

#include <cstdint>

#include "Kripke.h"
#include "evaluate/ResultStore.h"
#include "Term.h"

// What one evaluation of a formula carries from node to node: the model, the results kept for
// reuse (none: every node is evaluated afresh), and the writes of the failure record.
//
// A reused result does not copy the failure record its evaluation left: it only notes that the
// record is now what that evaluation last wrote. replayLastRecord evaluates the noted node
// again at the end, once, so the record ends as evaluating afresh leaves it.
class Evaluation {
  public:
    const Kripke& model;

    explicit Evaluation(const Kripke& model, ResultStore* results = nullptr)
        : model(model), results(results) {}
    Evaluation(const Evaluation&) = delete;
    Evaluation& operator=(const Evaluation&) = delete;

    // Every write of the failure record goes through here.
    void record(const Term* node, uint32_t world, int failureCode) {
        Term::nodeReason = node;
        Term::worldReason = world;
        Term::code = failureCode;
        ++nbRecordChanges;
        replayPending = false;
    }

    // Whether node's result at world is kept: node is the operand of a modal operation, met
    // again only at a world of the model reached by two or more edges, and keeping it pays only
    // where evaluating it again may cost more than looking it up: where it holds a modal
    // operation or is a large Boolean combination. Evaluating the others afresh keeps the work
    // polynomial, since the kept node above them is evaluated once a world and they then once
    // an edge into their world.
    bool keepsResultOf(const Term* node, uint32_t world) const {
        return mayKeepResultsOf(node) && results->keepsAt(world);
    }
    bool mayKeepResultsOf(const Term* node) const {
        return results != nullptr && (node->holdsModal || node->nbNodesBelow >= minNodesKept);
    }

    static constexpr uint16_t minNodesKept = 16;

    // A node whose results are kept (mayKeepResultsOf), at a world reached through an edge:
    // reused where it was kept, else evaluated and kept.
    int checkReachedKeepable(const Term* node, uint32_t world) {
        if (!results->keepsAt(world))
            return node->checkBranch(*this, world);
        const ResultStore::Kept kept = results->find(node, world);
        return kept.found ? reuse(kept, node, world) : checkAndKeep(node, world);
    }

    void replayLastRecord();                                       // after the root's evaluation
    uint64_t nbReusesThatWrote() const { return nbReusesWriting; } // reuses that changed the record

  private:
    ResultStore* results;
    uint64_t nbRecordChanges = 0; // writes, and reuses that changed the record
    uint64_t nbReusesWriting = 0;
    bool replayPending = false; // the record is what replayNode last wrote at replayWorld
    const Term* replayNode = nullptr;
    uint32_t replayWorld = 0;

    int reuse(const ResultStore::Kept& kept, const Term* node, uint32_t world) {
        if (kept.wroteRecord) {
            replayPending = true;
            replayNode = node;
            replayWorld = world;
            ++nbRecordChanges;
            ++nbReusesWriting;
        }
        return kept.result;
    }
    int checkAndKeep(const Term* node, uint32_t world);
};

#endif
