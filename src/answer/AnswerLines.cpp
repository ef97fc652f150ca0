#include "answer/AnswerLines.h"

#include <algorithm>

#include "answer/NumberReader.h"

namespace {

// The tokens of a value line are separated by spaces only.
std::string_view nextToken(std::string_view& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(first);
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view token = text.substr(0, end);
    text.remove_prefix(end);
    return token;
}

// A number as the reader reads it.
int32_t numberOf(std::string_view token) {
    const char* at = token.data();
    return NumberReader::read(at, token.data() + token.size());
}

} // namespace

bool AnswerLines::acceptLine(std::string_view line) {
    ++nbLines;
    if (line.empty() || line[0] != 'v')
        return true;
    line.remove_prefix(1);
    if (header == 0)
        readHeader(line);
    else if (valuationLines.size() < nbWorlds)
        valuationLines.push_back(nbLines);
    else
        readEdge(line);
    return true;
}

void AnswerLines::readHeader(std::string_view text) {
    header = nbLines;
    const int32_t variables = numberOf(nextToken(text));
    const int32_t worlds = numberOf(nextToken(text));
    // A header the reader refuses ends the reading, so what is kept here does not matter then.
    nbVariables = variables > 0 ? uint32_t(variables) : 0;
    nbWorlds = worlds > 0 ? uint32_t(worlds) : 0;
}

void AnswerLines::readEdge(std::string_view text) {
    nextToken(text);
    const std::string_view from = nextToken(text);
    if (!from.empty())
        source = uint32_t(numberOf(from.substr(1)));
    if (source < nbWorlds)
        edges.push_back(Edge{source, nbLines});
    firstEdgeOf.clear();
}

uint64_t AnswerLines::valuationLine(uint32_t world) const {
    return world < valuationLines.size() ? valuationLines[world] : 0;
}

uint64_t AnswerLines::edgeLine(uint32_t world, uint32_t index) const {
    if (world >= nbWorlds)
        return 0;
    if (firstEdgeOf.empty()) { // a counting sort of the edges by source, order kept
        firstEdgeOf.assign(std::size_t(nbWorlds) + 1, 0);
        for (const Edge& edge : edges)
            ++firstEdgeOf[edge.source + 1];
        for (std::size_t w = 0; w < nbWorlds; ++w)
            firstEdgeOf[w + 1] += firstEdgeOf[w];
        std::vector<uint64_t> next(firstEdgeOf.begin(), firstEdgeOf.end() - 1);
        edgesBySource.assign(edges.size(), 0);
        for (const Edge& edge : edges)
            edgesBySource[next[edge.source]++] = edge.line;
    }
    const uint64_t position = firstEdgeOf[world] + index;
    return position < firstEdgeOf[std::size_t(world) + 1] ? edgesBySource[position] : 0;
}
