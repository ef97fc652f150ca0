#ifndef MODALCHECK_REFERENCESOLUTION_H
#define MODALCHECK_REFERENCESOLUTION_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

// A second, plain reading of a solution by the reader's rules, with ordinary containers: one
// line at a time, tokens split at spaces, every number by the one number rule.
class ReferenceSolution {
  public:
    bool accepted = false; // marked satisfiable, nothing unsatisfiable, a sound header if any
    uint32_t nbVariables = 0;
    uint32_t nbWorlds = 0;
    std::map<std::pair<uint32_t, uint32_t>, int> values;  // (world, variable): +1 or -1
    std::map<uint32_t, std::vector<uint32_t>> successors; // by source, in edge order
    std::map<uint32_t, uint32_t> nbEdgesInto;              // by target

    explicit ReferenceSolution(std::string_view text) {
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
            const std::vector<std::string_view> tokens = tokensOf(line.substr(1));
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
                        values[{world, uint32_t(literal < 0 ? -literal : literal)}] =
                            literal < 0 ? -1 : 1;
            } else {
                if (tokens.size() >= 2)
                    source = uint32_t(number(tokens[1].substr(1)));
                if (tokens.size() >= 3)
                    target = uint32_t(number(tokens[2].substr(1)));
                if (source < nbWorlds) {
                    successors[source].push_back(target);
                    ++nbEdgesInto[target];
                }
            }
        }
        accepted = satisfiable;
    }

    int valueOf(uint32_t world, int32_t variable) const {
        if (world >= nbWorlds || variable <= 0)
            return 0;
        const auto found = values.find({world, uint32_t(variable)});
        return found == values.end() ? 0 : found->second;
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
    static std::vector<std::string_view> tokensOf(std::string_view text) {
        std::vector<std::string_view> tokens;
        for (;;) {
            const std::size_t first = text.find_first_not_of(' ');
            if (first == text.npos)
                return tokens;
            text.remove_prefix(first);
            const std::size_t end = std::min(text.find(' '), text.size());
            tokens.push_back(text.substr(0, end));
            text.remove_prefix(end);
        }
    }
};

#endif
