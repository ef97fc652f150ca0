#ifndef MODALCHECK_REFERENCESOLUTION_H
#define MODALCHECK_REFERENCESOLUTION_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// A second, plain reading of a solution by the reader's rules, with ordinary containers: one
// line at a time, tokens split at spaces, every number by the one number rule.
class ReferenceSolution {
  public:
    struct Value {
        uint32_t world;
        uint32_t variable;
        int sign; // +1 or -1
    };
    struct Edge {
        uint32_t source;
        uint32_t target;
    };

    bool accepted = false; // marked satisfiable, nothing unsatisfiable, a sound header if any
    uint32_t nbVariables = 0;
    uint32_t nbWorlds = 0;
    // Sorted flat vectors rather than maps: a solution of thousands of worlds is read on every
    // input, and a node allocation per value would cost more than the reading under test.
    std::vector<Value> values;  // by (world, variable), the last literal of each kept
    std::vector<Edge> edges;    // by source, in edge order within a source
    std::vector<uint32_t> targets; // of every edge, sorted

    explicit ReferenceSolution(std::string_view text) {
        read(text);
        std::stable_sort(values.begin(), values.end(), [](const Value& left, const Value& right) {
            return key(left) < key(right);
        });
        std::vector<Value> lastOfEach;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (i + 1 == values.size() || key(values[i]) != key(values[i + 1]))
                lastOfEach.push_back(values[i]);
        values.swap(lastOfEach);
        std::stable_sort(edges.begin(), edges.end(),
                         [](const Edge& left, const Edge& right) { return left.source < right.source; });
        for (const Edge& edge : edges)
            targets.push_back(edge.target);
        std::sort(targets.begin(), targets.end());
    }

    // The edges leaving world, in edge order.
    std::pair<const Edge*, const Edge*> successorsOf(uint32_t world) const {
        const auto range = std::equal_range(
            edges.begin(), edges.end(), Edge{world, 0},
            [](const Edge& left, const Edge& right) { return left.source < right.source; });
        return {edges.data() + (range.first - edges.begin()),
                edges.data() + (range.second - edges.begin())};
    }

    std::size_t nbEdgesInto(uint32_t world) const {
        const auto range = std::equal_range(targets.begin(), targets.end(), world);
        return std::size_t(range.second - range.first);
    }

    int valueOf(uint32_t world, int32_t variable) const {
        if (world >= nbWorlds || variable <= 0)
            return 0;
        const Value wanted{world, uint32_t(variable), 0};
        const auto found = std::lower_bound(
            values.begin(), values.end(), wanted,
            [](const Value& left, const Value& right) { return key(left) < key(right); });
        return found != values.end() && key(*found) == key(wanted) ? found->sign : 0;
    }

    // White space but the space skipped, a sign, digits; clamped to 31 bits.
    static int32_t number(std::string_view token) {
        std::size_t at = 0;
        while (at < token.size() && std::string_view("\t\n\v\f\r").find(token[at]) != token.npos)
            ++at;
        bool negative = false;
        if (at < token.size() && (token[at] == '-' || token[at] == '+'))
            negative = token[at++] == '-';
        int64_t magnitude = 0;
        for (; at < token.size() && token[at] >= '0' && token[at] <= '9'; ++at)
            magnitude = std::min<int64_t>(magnitude * 10 + (token[at] - '0'), INT32_MAX);
        return int32_t(negative ? -magnitude : magnitude);
    }

  private:
    std::vector<std::string_view> tokens; // of the line being read, kept for its capacity

    static uint64_t key(const Value& value) { return uint64_t(value.world) << 32 | value.variable; }

    void read(std::string_view text) {
        bool satisfiable = false;
        bool headerRead = false;
        uint64_t nbModelLines = 0;
        uint32_t source = 0;
        uint32_t target = 0;
        while (!text.empty()) {
            const std::size_t lineFeed = text.find('\n');
            const std::size_t length = lineFeed == text.npos ? text.size() : lineFeed + 1;
            const std::string_view line = text.substr(0, length);
            text.remove_prefix(length);
            if (line[0] == 'c')
                continue;
            if (line.find("s UNSATISFIABLE") != line.npos)
                return;
            satisfiable = satisfiable || line.find("s SATISFIABLE") != line.npos;
            if (line[0] != 'v')
                continue;
            split(line.substr(1));
            if (!headerRead) {
                if (tokens.size() < 2 || number(tokens[0]) <= 0 || number(tokens[1]) <= 0)
                    return;
                nbVariables = uint32_t(number(tokens[0]));
                nbWorlds = uint32_t(number(tokens[1]));
                headerRead = true;
            } else if (nbModelLines++ < nbWorlds) {
                const uint32_t world = uint32_t(nbModelLines - 1);
                for (std::string_view token : tokens)
                    if (const int32_t literal = number(token))
                        values.push_back(Value{world, uint32_t(literal < 0 ? -literal : literal),
                                               literal < 0 ? -1 : 1});
            } else {
                if (tokens.size() >= 2)
                    source = uint32_t(number(tokens[1].substr(1)));
                if (tokens.size() >= 3)
                    target = uint32_t(number(tokens[2].substr(1)));
                if (source < nbWorlds)
                    edges.push_back(Edge{source, target});
            }
        }
        accepted = satisfiable;
    }

    void split(std::string_view text) {
        tokens.clear();
        std::size_t at = 0;
        for (;;) {
            while (at < text.size() && text[at] == ' ') // a plain loop: runs of spaces are long
                ++at;
            if (at == text.size())
                return;
            const std::size_t end = std::min(text.find(' ', at), text.size());
            tokens.push_back(text.substr(at, end - at));
            at = end;
        }
    }
};

#endif
