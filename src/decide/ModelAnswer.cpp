/*
 * Turns a decided model into the text of a solver's answer and reads back the one value its value
 * lines cannot carry, that of variable 0. The text ends, on request, with a c p0 line holding that
 * variable's value at each world in world order, and the reader looks for that same line. The
 * whole answer can also be prefixed line by line, so that it prints as comments.
 */
#include "decide/ModelAnswer.h"

#include <algorithm>
#include <cstdlib>

// Gives 1 for true, -1 for false and 0 for a world that assigns variable 0 nothing.
std::vector<int8_t> ModelAnswer::variableZero(const DecidedModel& model) {
    std::vector<int8_t> values(model.worlds.size(), 0);
    for (std::size_t world = 0; world < model.worlds.size(); ++world)
        for (const DecidedModel::Value& value : model.worlds[world].values)
            if (value.atom == 0)
                values[world] = value.truth ? 1 : -1;
    return values;
}

std::string ModelAnswer::text(const DecidedModel& model, bool withVariableZero) {
    int32_t largest = 1; // a header without variables would say there is no model
    // Taking the last value as the largest atom relies on each world's values being sorted by
    // ascending atom.
    for (const DecidedModel::World& world : model.worlds)
        if (!world.values.empty())
            largest = std::max(largest, world.values.back().atom);
    std::string out = "s SATISFIABLE\nv " + std::to_string(largest) + " " +
                      std::to_string(model.worlds.size()) + "\n";
    for (const DecidedModel::World& world : model.worlds) {
        // Atom 0 is left out because 0 ends the line: atoms 0 and 1 true with 3 false give "v 1 -3
        // 0".
        out += "v";
        for (const DecidedModel::Value& value : world.values)
            if (value.atom > 0)
                out += (value.truth ? " " : " -") + std::to_string(value.atom);
        out += " 0\n";
    }
    for (std::size_t world = 0; world < model.worlds.size(); ++world)
        for (uint32_t successor : model.worlds[world].successors)
            out += "v r w" + std::to_string(world) + " w" + std::to_string(successor) + "\n";
    if (withVariableZero) {
        out += "c p0";
        for (int8_t value : variableZero(model))
            out += " " + std::to_string(int(value));
        out += "\n";
    }
    return out;
}

std::string ModelAnswer::commented(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline is kept too, running to the end of the text.
        end = end == std::string::npos ? text.size() : end + 1;
        out += "c ";
        out.append(text, start, end - start);
        start = end;
    }
    return out;
}

std::vector<int8_t> ModelAnswer::readVariableZero(const std::string& text) {
    static const std::string start = "c p0";
    std::vector<int8_t> values;
    // The newline in the pattern ties the match to the start of a line, and the search from the
    // end picks the last such line.
    std::size_t at = text.rfind("\n" + start);
    if (at == std::string::npos)
        return values;
    const char* cursor = text.c_str() + at + 1 + start.size();
    while (*cursor == ' ') {
        char* after = nullptr;
        const long value = std::strtol(cursor, &after, 10);
        // No digits were read, so the cursor would not move and the loop would not end.
        if (after == cursor)
            break;
        values.push_back(int8_t(value > 0 ? 1 : value < 0 ? -1 : 0));
        cursor = after;
    }
    return values;
}
