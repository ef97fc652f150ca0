#include "evaluate/Evaluation.h"

int Evaluation::checkAndKeep(const Term* node, uint32_t world) {
    const uint64_t nbChangesBefore = nbRecordChanges;
    const int result = node->checkBranch(*this, world);
    ResultStore::write(results->placeOf(node, world), result, nbRecordChanges != nbChangesBefore);
    return result;
}

// Each pass evaluates a node that a reuse stood for; a reuse within it names a node below, so
// the loop ends within the depth of the tree, and costs at most what the reuses saved.
void Evaluation::replayLastRecord() {
    while (replayPending) {
        replayPending = false;
        replayNode->checkBranch(*this, replayWorld);
    }
}
