#include "evaluate/Evaluation.h"

int Evaluation::checkKept(const Term* node, uint32_t world) {
    const ResultStore::Place place = results->placeOf(node, world);
    const ResultStore::Kept kept = ResultStore::read(place);
    if (kept.found) {
        if (kept.wroteRecord) {
            replayPending = true;
            replayNode = node;
            replayWorld = world;
            ++nbRecordChanges;
            ++nbReusesWriting;
        }
        return kept.result;
    }
    const uint64_t nbChangesBefore = nbRecordChanges;
    const int result = node->checkBranch(*this, world);
    ResultStore::write(place, result, nbRecordChanges != nbChangesBefore);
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
