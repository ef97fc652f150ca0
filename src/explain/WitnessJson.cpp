/*
 * Turns described witness steps into a flat JSON array, one object per step in the order given;
 * only "depth" tells where a step sits in the tree. Each object has the same keys in the same
 * order whatever the kind of its step. What does not apply is null, except the item count, which
 * is 0.
 */
#include "explain/WitnessJson.h"

namespace {

using Kind = Witness::Kind;

nlohmann::ordered_json lineOrNull(uint64_t line) {
    return line == 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(line);
}

nlohmann::ordered_json stepObject(const DescribedStep& step) {
    const bool more = step.kind == Kind::more;
    const bool list = step.kind == Kind::conjunction || step.kind == Kind::disjunction;
    nlohmann::ordered_json object;
    object["depth"] = step.depth;
    object["kind"] = WitnessDescription::kindName(step.kind);
    object["world"] = step.world;
    // Set to null before the test so that the key exists, at this place in the ordered object,
    // even for a step without an edge.
    object["edge"] = nullptr;
    if (step.edge)
        object["edge"] = {{"from", step.edge->from},
                          {"successor", step.edge->index},
                          {"answerLine", lineOrNull(step.edge->answerLine)}};
    // A step of kind more has no formula or value to show; its reason carries the text.
    object["formula"] = more ? nlohmann::ordered_json() : nlohmann::ordered_json(step.formula);
    object["written"] = step.written ? nlohmann::ordered_json(*step.written) : nullptr;
    object["position"] = nullptr;
    if (step.position)
        object["position"] = {{"line", step.position->line}, {"column", step.position->column}};
    object["value"] = more ? nlohmann::ordered_json()
                           : nlohmann::ordered_json(WitnessDescription::valueName(step.value));
    object["reason"] = step.reason;
    object["literal"] = nullptr;
    // Only the sign of valueInWorld counts: above 0 is written "true", below 0 "false" and 0
    // "none".
    if (step.literal)
        object["literal"] = {{"variable", step.literal->variable},
                             {"negated", step.literal->negated},
                             {"valueInWorld", step.literal->valueInWorld > 0   ? "true"
                                              : step.literal->valueInWorld < 0 ? "false"
                                                                               : "none"},
                             {"valuationLine", lineOrNull(step.literal->valuationLine)}};
    // The item count is kept for lists, modal steps and more; the split into false and unknown
    // items only for conjunctions and disjunctions.
    const bool counted = list || more || step.kind == Kind::box || step.kind == Kind::diamond;
    object["items"] = counted ? step.nbItems : 0;
    object["false"] = list ? nlohmann::ordered_json(step.nbFalse) : nullptr;
    object["unknown"] = list ? nlohmann::ordered_json(step.nbUnknown) : nullptr;
    return object;
}

} // namespace

nlohmann::ordered_json WitnessJson::of(const std::vector<DescribedStep>& steps) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const DescribedStep& step : steps)
        array.push_back(stepObject(step));
    return array;
}
