#ifndef MODALCHECK_TESTS_MODELTEXT_H
#define MODALCHECK_TESTS_MODELTEXT_H

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kripke.h"

namespace model {

struct Edge {
    unsigned from;
    unsigned to;
};

// A solution marked satisfiable: one valuation line per entry of worlds (literals without the
// terminating 0), then the edges. nbWorlds defaults to the number of valuation lines.
inline std::string solution(const std::vector<std::string>& worlds, const std::vector<Edge>& edges,
                            int nbWorlds = -1, unsigned nbVariables = 3) {
    std::string text = "s SATISFIABLE\nv " + std::to_string(nbVariables) + " " +
                       std::to_string(nbWorlds < 0 ? worlds.size() : nbWorlds) + "\n";
    for (const std::string& literals : worlds)
        text += "v " + literals + (literals.empty() ? "0\n" : " 0\n");
    for (const Edge& edge : edges)
        text += "v r w" + std::to_string(edge.from) + " w" + std::to_string(edge.to) + "\n";
    return text;
}

// Fills model from solution text the way the driver does, through a descriptor.
inline void read(Kripke& model, const std::string& text) {
    int fd = memfd_create("solution", 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
    std::optional<int> rejected = model.parseSolutionFile(fd);
    close(fd);
    ASSERT_FALSE(rejected.has_value()) << "solution rejected:\n" << text;
}

// The runs of bytes between spaces in text from offset from on, as a value line is split.
inline std::vector<std::string> spaceSeparatedTokens(const std::string& text,
                                                     std::size_t from = 0) {
    std::vector<std::string> tokens;
    std::size_t i = from;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos)
            end = text.size();
        tokens.push_back(text.substr(i, end - i));
        i = end;
    }
    return tokens;
}

} // namespace model

#endif
