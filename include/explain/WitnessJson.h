#ifndef MODALCHECK_WITNESSJSON_H
#define MODALCHECK_WITNESSJSON_H

#include <vector>

#include <nlohmann/json.hpp>

#include "explain/WitnessDescription.h"

// The steps of a witness as a JSON array, one object a step in the order of the text lines,
// with these fields in this order:
//   depth     0 for the root, one more per level
//   kind      "conjunction", "disjunction", "box", "diamond", "literal", "constant",
//             "not-a-world", "shown-above", or "more" for the items of a list left out
//   world     the world of the step (of "more": of the list cut)
//   edge      null, or {"from": the world above, "successor": its successor number, from 0,
//             "answerLine": the answer line of the edge, null when not known}
//   formula   the normalised subformula, cut to 60 bytes; null for "more"
//   written   the text it was written as, where that differs; else null
//   position  null, or {"line", "column"} where it stands in the problem file, from 1
//   value     "false" or "unknown"; null for "more"
//   reason    the text after the value in the text line (of "more", the whole line)
//   literal   null, or for a literal {"variable": N, "negated": bool, "valueInWorld": "true",
//             "false" or "none", "valuationLine": the answer line of the world's valuation,
//             null when it has none}
//   items     operands of a conjunction or disjunction (its chain flattened), successors of a
//             box or diamond, items left out of "more"; 0 for the others
//   false, unknown   of a conjunction or disjunction, its operands of that value; else null
class WitnessJson {
  public:
    static nlohmann::ordered_json of(const std::vector<DescribedStep>& steps);
};

#endif
