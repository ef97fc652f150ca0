#include "answer/SolutionObserverPair.h"

bool SolutionObserverPair::acceptLine(std::string_view line) {
    return (first == nullptr || first->acceptLine(line)) &&
           (second == nullptr || second->acceptLine(line));
}

bool SolutionObserverPair::acceptEnd() {
    return (first == nullptr || first->acceptEnd()) && (second == nullptr || second->acceptEnd());
}
