/*
 * Gathers what one run prints and how it ends, and renders it as a single JSON line. The clock
 * starts at construction; collectOutput then directs Report's output into this object's strings,
 * and setEnding and noteEvaluation record the outcome. text and timeLimitText both end in build,
 * which also reads the model's counts and, after an evaluation that was not true, the failure
 * record in Term's static fields. That record must still be the one of this run when the text is
 * built.
 */
#include "cli/JsonReport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "Kripke.h"
#include "PropositionalVariable.h"
#include "cli/Report.h"
#include "Term.h"

using nlohmann::ordered_json;

namespace {

// The names of the failure record's codes, by code.
constexpr const char* reasonNames[] = {
    "none",           "opposite-value", "no-value",    "no-witness", "or-false-and-unknown",
    "or-all-unknown", "and-unknown",    "not-a-world",
};

// The lines of a text, without their line feeds.
ordered_json linesOf(const std::string& text) {
    // "a\n\nb\n" gives "a", "" and "b": empty lines inside are kept, but the final line feed adds
    // none. An empty text gives an empty array.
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
    // The buffer and size are settled only once the stream is closed, so the text is copied after
    // that. The buffer is ours to free, also when closing failed.
    const bool written = std::fclose(stream) == 0;
    std::string text = written && buffer != nullptr ? std::string(buffer, size) : std::string();
    std::free(buffer);
    if (!written)
        throw std::bad_alloc();
    return text;
}

ordered_json failureRecord() {
    const int code = Term::code;
    ordered_json failure = ordered_json::object();
    failure["code"] = code;
    // A code past the table is still reported by number, with "unknown" as its reason.
    const bool known = code >= 0 && code < int(sizeof reasonNames / sizeof reasonNames[0]);
    failure["reason"] = known ? reasonNames[code] : "unknown";
    // Without a recorded failure the world and node fields are not read, and they come out as
    // null.
    const bool recorded = code != CODE_NONE;
    failure["world"] = recorded ? ordered_json(Term::worldReason) : ordered_json();
    const Term* node = recorded ? Term::nodeReason : nullptr;
    // Gives null for a null node and for one that is not a variable; "variable" is then null.
    const auto* literal = dynamic_cast<const PropositionalVariable*>(node);
    failure["variable"] = literal != nullptr ? ordered_json(literal->id) : ordered_json();
    failure["node"] = node != nullptr ? ordered_json(rendered(*node)) : ordered_json();
    return failure;
}

} // namespace

JsonReport::JsonReport() : start(std::chrono::steady_clock::now()) {}

// Report holds pointers to this object's strings and must drop them before they are destroyed.
JsonReport::~JsonReport() {
    Report::collect(nullptr, nullptr);
}

void JsonReport::collectOutput() {
    Report::collect(&messages, &verdicts);
}

// A name added twice keeps its last value.
void JsonReport::add(const std::string& name, ordered_json value) {
    added[name] = std::move(value);
}

void JsonReport::setEnding(VerdictClass ending, int exitStatus) {
    verdict = ending;
    // For instance, 256 becomes 0 and -1 becomes 255.
    status = exitStatus & 0xff; // as the parent process sees it
}

void JsonReport::noteEvaluation(int checkResult) {
    evaluatedUntrue = checkResult != CHECK_TRUE;
}

std::string JsonReport::text(const Kripke& model) const {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return build(model, verdicts, elapsed.count());
}

// Made ahead of the limit's end, with the given line in place of the collected verdicts. The whole
// limit is added to the time already passed: 0.5 s with a limit of 10 gives 10.5.
std::string JsonReport::timeLimitText(const Kripke& model, const std::string& verdictLine,
                                      unsigned limitSeconds) const {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return build(model, verdictLine, elapsed.count() + limitSeconds);
}

std::string JsonReport::build(const Kripke& model, const std::string& verdictText,
                              double seconds) const {
    ordered_json object = ordered_json::object();
    object["class"] = nameOf(verdict);
    object["status"] = status;
    object["verdict"] = verdictText;
    object["messages"] = linesOf(messages);
    object["failure"] = evaluatedUntrue ? failureRecord() : ordered_json();
    object["declared"] = {{"variables", model.nbVariables}, {"worlds", model.nbWorlds}};
    object["read"] = {{"valuationLines", model.nbValuationLines}, {"edgeLines", model.nbEdgeLines}};
    object["seconds"] = std::round(seconds * 1e6) / 1e6;
    // Not an object until a first field is added. Added fields come last, but one named like a
    // field above replaces its value in place.
    if (added.is_object())
        for (const auto& field : added.items())
            object[field.key()] = field.value();
    // Bytes of the problem file that are not UTF-8 (in a scanner message) become U+FFFD.
    return object.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}
