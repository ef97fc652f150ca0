#include "cli/JsonRenderer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <nlohmann/json.hpp>

#include "PropositionalVariable.h"
#include "Term.h"
#include "cli/JsonText.h"
#include "cli/TextRenderer.h"
#include "cli/Verdict.h"
#include "explain/WitnessJson.h"

using nlohmann::ordered_json;

namespace {

// The names of the failure record's codes, by code.
constexpr const char* reasonNames[] = {
    "none",           "opposite-value", "no-value",    "no-witness", "or-false-and-unknown",
    "or-all-unknown", "and-unknown",    "not-a-world",
};

// The lines of a text, without their line feeds.
ordered_json linesOf(const std::string& text) {
    ordered_json lines = ordered_json::array();
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

// A node in the formula syntax, as Term::display writes it.
std::string rendered(const Term& node) {
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr)
        throw std::bad_alloc();
    node.display(stream);
    const bool written = std::fclose(stream) == 0;
    std::string text = written && buffer != nullptr ? std::string(buffer, size) : std::string();
    std::free(buffer);
    if (!written)
        throw std::bad_alloc();
    return text;
}

ordered_json failureOf(const Verdict::Failure& record) {
    ordered_json failure = ordered_json::object();
    failure["code"] = record.code;
    const bool known =
        record.code >= 0 && record.code < int(sizeof reasonNames / sizeof reasonNames[0]);
    failure["reason"] = known ? reasonNames[record.code] : "unknown";
    const bool recorded = record.code != CODE_NONE;
    failure["world"] = recorded ? ordered_json(record.world) : ordered_json();
    const Term* node = recorded ? record.node : nullptr;
    const auto* literal = dynamic_cast<const PropositionalVariable*>(node);
    failure["variable"] = literal != nullptr ? ordered_json(literal->id) : ordered_json();
    failure["node"] = node != nullptr ? ordered_json(rendered(*node)) : ordered_json();
    return failure;
}

ordered_json edgeOf(const Verdict::Frame::Edge& edge) {
    return {{"from", edge.from}, {"to", edge.to}};
}

ordered_json frameOf(const Verdict::Frame& violation) {
    ordered_json frame = ordered_json::object();
    frame["logic"] = violation.logic;
    frame["condition"] = violation.condition;
    frame["worlds"] = violation.worlds;
    frame["edges"] = ordered_json::array();
    for (const Verdict::Frame::Edge& edge : violation.edges)
        frame["edges"].push_back(edgeOf(edge));
    frame["missing"] = violation.missing ? edgeOf(*violation.missing) : ordered_json();
    frame["lines"] = violation.lines;
    return frame;
}

} // namespace

std::string JsonRenderer::text(const Verdict& verdict) {
    const Verdict::Counts& counts = verdict.counts;
    ordered_json object = ordered_json::object();
    object["class"] = nameOf(verdict.verdictClass);
    object["status"] = verdict.status & 0xff; // as the parent process sees it
    // A witness is a field of its own; its lines stay in the text when there is none to show
    // ("no formula was read", "cut short").
    Verdict shown = verdict;
    if (!verdict.witnessSteps.empty())
        shown.witness.clear();
    object["verdict"] = TextRenderer::text(shown);
    object["messages"] = linesOf(verdict.messages);
    object["failure"] = verdict.failure ? failureOf(*verdict.failure) : ordered_json();
    object["witness"] =
        verdict.witnessSteps.empty() ? ordered_json() : WitnessJson::of(verdict.witnessSteps);
    object["declared"] = {{"variables", counts.nbVariables}, {"worlds", counts.nbWorlds}};
    object["read"] = {{"valuationLines", counts.nbValuationLines},
                      {"edgeLines", counts.nbEdgeLines}};
    object["seconds"] = std::round(verdict.seconds * 1e6) / 1e6;
    object["schemaVersion"] = schemaVersion;
    object["programVersion"] = MODALCHECK_VERSION;
    object["problem"] = verdict.problem ? ordered_json(*verdict.problem) : ordered_json();
    object["answer"] = verdict.answer ? ordered_json(*verdict.answer) : ordered_json();
    object["error"] = verdict.error;
    object["peakMemoryKiB"] = verdict.resources.peakMemoryKiB;
    object["cpuSeconds"] = std::round(verdict.resources.cpuSeconds * 1e6) / 1e6;
    if (verdict.frameAsked) // only with --logic, so that the object stays as it was without
        object["frame"] = verdict.frame ? frameOf(*verdict.frame) : ordered_json();
    if (verdict.manifestLine)
        object["manifestLine"] = *verdict.manifestLine;
    // Bytes of the problem file that are not UTF-8 (in a scanner message) become U+FFFD.
    return JsonText::of(object) + "\n";
}
