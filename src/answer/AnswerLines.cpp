#include "answer/AnswerLines.h"

#include <algorithm>
#include <utility>

bool AnswerLines::acceptLine(const AnswerLine& line) {
    ++nbLines;
    switch (line.kind) {
    case AnswerLine::Kind::header:
        // A header the reader refuses ends the reading: what is kept then does not matter.
        header = nbLines;
        nbVariables = line.counts[0] > 0 ? uint32_t(line.counts[0]) : 0;
        nbWorlds = line.counts[1] > 0 ? uint32_t(line.counts[1]) : 0;
        break;
    case AnswerLine::Kind::valuation:
        extend(valuationRuns, line.world, nbLines);
        nbValuations = line.world + 1;
        break;
    case AnswerLine::Kind::edge:
        if (!line.sourceKnown) {
            openLines.push_back(nbLines);
            break;
        }
        source = line.source;
        sourceKnown = true;
        if (source < nbWorlds)
            noteEdge(source, nbLines);
        break;
    case AnswerLine::Kind::comment:
    case AnswerLine::Kind::other:
        break;
    }
    return true;
}

// The lines of a stretch follow one another: the edges from worlds of the model among them are
// noted a run at a time.
std::size_t AnswerLines::acceptUsualEdges(const AnswerLine::UsualEdges& edges) {
    for (std::size_t index = 0; index < edges.count;) {
        std::size_t end = index;
        while (end < edges.count && edges.edges[end].source < nbWorlds)
            ++end;
        if (end > index)
            noteEdges(edges.edges + index, end - index, nbLines + index + 1);
        index = end + 1; // past an edge from outside the model, if any
    }
    if (edges.count > 0) {
        source = edges.edges[edges.count - 1].source;
        sourceKnown = true;
    }
    nbLines += edges.count;
    return edges.count;
}

// Edges from worlds of the model on lines one after another, from line on.
void AnswerLines::noteEdges(const AnswerLine::UsualEdges::Edge* edges, std::size_t count,
                            uint64_t line) {
    extend(edgeRuns, nbEdges, line);
    if (sources.empty()) {
        // As much as a block of a long answer gives, at once: arrays growing step by step on
        // every thread would wait for one another in the system. Room never written takes no
        // memory.
        sources.emplace_back().reserve(std::size_t(1) << 16);
        chunkFirst.push_back(0);
    }
    uint32_t* noted = sources.back().appendUninitialized(count);
    bool rising = sourcesRising;
    uint32_t previous = nbEdges == 0 ? edges[0].source : lastSource;
    for (std::size_t index = 0; index < count; ++index) {
        noted[index] = edges[index].source;
        rising = rising && edges[index].source >= previous;
        previous = edges[index].source;
    }
    sourcesRising = rising;
    firstSource = nbEdges == 0 ? edges[0].source : firstSource;
    lastSource = previous;
    nbEdges += count;
    indexed = false;
}

void AnswerLines::noteEdge(uint32_t edgeSource, uint64_t line) {
    sourcesRising = sourcesRising && (nbEdges == 0 || edgeSource >= lastSource);
    firstSource = nbEdges == 0 ? edgeSource : firstSource;
    lastSource = edgeSource;
    extend(edgeRuns, nbEdges++, line);
    if (sources.empty()) {
        sources.emplace_back();
        chunkFirst.push_back(0);
    }
    sources.back().push(edgeSource);
    indexed = false;
}

// The item follows the last one noted: a run goes on while each is on the line after it. Lines
// grow at least as fast as items, so an item on a line that no run foretells begins one.
void AnswerLines::extend(std::vector<Run>& runs, uint64_t item, uint64_t line) {
    if (runs.empty() || item - runs.back().first != line - runs.back().line)
        runs.push_back(Run{item, line});
}

uint64_t AnswerLines::lineOf(const std::vector<Run>& runs, uint64_t item) {
    const auto after = std::upper_bound(runs.begin(), runs.end(), item,
                                        [](uint64_t wanted, const Run& run) { return wanted < run.first; });
    const Run& run = *(after - 1);
    return run.line + (item - run.first);
}

std::unique_ptr<SolutionLineObserver> AnswerLines::observerOfBlock() const {
    auto block = std::make_unique<AnswerLines>();
    block->header = header;
    block->nbVariables = nbVariables;
    block->nbWorlds = nbWorlds;
    block->sourceKnown = false;
    return block;
}

// The lines of the block are numbered from 1 within it; its first edge lines may take their
// source from the lines before it.
bool AnswerLines::joinBlock(SolutionLineObserver& observer) {
    AnswerLines& block = static_cast<AnswerLines&>(observer);
    const uint64_t before = nbLines;
    if (source < nbWorlds)
        for (uint64_t line : block.openLines)
            noteEdge(source, before + line);
    for (const Run& run : block.valuationRuns)
        extend(valuationRuns, run.first, before + run.line);
    nbValuations = std::max(nbValuations, block.nbValuations);
    for (const Run& run : block.edgeRuns)
        extend(edgeRuns, nbEdges + run.first, before + run.line);
    if (block.nbEdges > 0) { // the block's array is kept as it is
        sourcesRising = sourcesRising && block.sourcesRising &&
                        (nbEdges == 0 || block.firstSource >= lastSource);
        firstSource = nbEdges == 0 ? block.firstSource : firstSource;
        lastSource = block.lastSource;
        chunkFirst.push_back(nbEdges);
        sources.push_back(std::move(block.sources.front()));
        nbEdges += block.nbEdges;
        indexed = false;
    }
    if (block.sourceKnown)
        source = block.source;
    nbLines += block.nbLines;
    return true;
}

uint64_t AnswerLines::valuationLine(uint32_t world) const {
    return world < nbValuations ? lineOf(valuationRuns, world) : 0;
}

// A counting sort of the edges by source, order kept, when there are not many more worlds than
// edges; else a sort of pairs: the declared number of worlds, however large, costs nothing.
void AnswerLines::index() const {
    edgesBySource.resize(nbEdges);
    firstOfSource.clear();
    sourcesInIndex.clear();
    if (nbWorlds <= 2 * nbEdges + 4096) {
        firstOfSource.assign(std::size_t(nbWorlds) + 1, 0);
        for (const GrowingArray<uint32_t>& chunk : sources)
            for (std::size_t at = 0; at < chunk.size(); ++at)
                ++firstOfSource[chunk[at] + std::size_t(1)];
        for (std::size_t world = 0; world < nbWorlds; ++world)
            firstOfSource[world + 1] += firstOfSource[world];
        std::vector<uint64_t> next(firstOfSource.begin(), firstOfSource.end() - 1);
        for (std::size_t chunk = 0; chunk < sources.size(); ++chunk)
            for (std::size_t at = 0; at < sources[chunk].size(); ++at)
                edgesBySource[next[sources[chunk][at]]++] = chunkFirst[chunk] + at;
    } else {
        std::vector<std::pair<uint32_t, uint64_t>> pairs; // source, edge
        pairs.reserve(nbEdges);
        for (std::size_t chunk = 0; chunk < sources.size(); ++chunk)
            for (std::size_t at = 0; at < sources[chunk].size(); ++at)
                pairs.emplace_back(sources[chunk][at], chunkFirst[chunk] + at);
        std::sort(pairs.begin(), pairs.end());
        for (std::size_t at = 0; at < pairs.size(); ++at)
            edgesBySource[at] = pairs[at].second;
        sourcesInIndex.resize(pairs.size());
        for (std::size_t at = 0; at < pairs.size(); ++at)
            sourcesInIndex[at] = pairs[at].first;
    }
    indexed = true;
}

uint32_t AnswerLines::sourceOf(uint64_t edge) const {
    const std::size_t chunk =
        std::size_t(std::upper_bound(chunkFirst.begin(), chunkFirst.end(), edge) - chunkFirst.begin()) - 1;
    return sources[chunk][std::size_t(edge - chunkFirst[chunk])];
}

uint64_t AnswerLines::edgeLine(uint32_t world, uint32_t index) const {
    if (world >= nbWorlds)
        return 0;
    if (sourcesRising) {
        uint64_t low = 0, high = nbEdges; // the first edge from world or a later one
        while (low < high) {
            const uint64_t middle = low + (high - low) / 2;
            if (sourceOf(middle) < world)
                low = middle + 1;
            else
                high = middle;
        }
        const uint64_t edge = low + index;
        return edge < nbEdges && sourceOf(edge) == world ? lineOf(edgeRuns, edge) : 0;
    }
    if (!indexed)
        this->index();
    uint64_t first, last; // of the edges from world, in edgesBySource
    if (!firstOfSource.empty()) {
        first = firstOfSource[world];
        last = firstOfSource[std::size_t(world) + 1];
    } else {
        const auto range = std::equal_range(sourcesInIndex.begin(), sourcesInIndex.end(), world);
        first = uint64_t(range.first - sourcesInIndex.begin());
        last = uint64_t(range.second - sourcesInIndex.begin());
    }
    return first + index < last ? lineOf(edgeRuns, edgesBySource[first + index]) : 0;
}
