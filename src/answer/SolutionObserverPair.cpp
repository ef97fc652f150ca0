#include "answer/SolutionObserverPair.h"

bool SolutionObserverPair::acceptLine(const AnswerLine& line) {
    return (first == nullptr || first->acceptLine(line)) &&
           (second == nullptr || second->acceptLine(line));
}

// The second sees only the lines the first accepts.
std::size_t SolutionObserverPair::acceptUsualEdges(const AnswerLine::UsualEdges& edges) {
    AnswerLine::UsualEdges accepted = edges;
    if (first != nullptr)
        accepted.count = first->acceptUsualEdges(edges);
    if (second == nullptr || accepted.count == 0)
        return accepted.count;
    accepted.lastLineFeedAdded = edges.lastLineFeedAdded && accepted.count == edges.count;
    return second->acceptUsualEdges(accepted);
}

bool SolutionObserverPair::acceptEnd() {
    return (first == nullptr || first->acceptEnd()) && (second == nullptr || second->acceptEnd());
}

bool SolutionObserverPair::wantsLiterals() const {
    return (first != nullptr && first->wantsLiterals()) ||
           (second != nullptr && second->wantsLiterals());
}

std::unique_ptr<SolutionLineObserver> SolutionObserverPair::observerOfBlock() const {
    std::unique_ptr<SolutionLineObserver> firstOfBlock, secondOfBlock;
    if ((first != nullptr && (firstOfBlock = first->observerOfBlock()) == nullptr) ||
        (second != nullptr && (secondOfBlock = second->observerOfBlock()) == nullptr))
        return nullptr;
    auto pair = std::make_unique<SolutionObserverPair>(firstOfBlock.get(), secondOfBlock.get());
    pair->ownedFirst = std::move(firstOfBlock);
    pair->ownedSecond = std::move(secondOfBlock);
    return pair;
}

// The second saw only the lines the first accepted, all of which the first joins: it joins
// them too, whatever the first says of the line the block stopped at.
bool SolutionObserverPair::joinBlock(SolutionLineObserver& block) {
    SolutionObserverPair& pair = static_cast<SolutionObserverPair&>(block);
    const bool firstJoined = first == nullptr || first->joinBlock(*pair.first);
    const bool secondJoined = second == nullptr || second->joinBlock(*pair.second);
    return firstJoined && secondJoined;
}
