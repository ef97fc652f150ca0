/*
 * Writes an ordered JSON value as compact text, walking objects and arrays recursively so that
 * every float, however deep, goes through decimal; invalid UTF-8 in keys and strings is replaced
 * instead of throwing.
 */
#include "cli/JsonText.h"

#include <cmath>
#include <cstdio>

using nlohmann::ordered_json;

namespace {

void append(std::string& text, const ordered_json& value) {
    if (value.is_object()) {
        text += '{';
        bool first = true;
        for (const auto& member : value.items()) {
            if (!first)
                text += ',';
            first = false;
            text += ordered_json(member.key())
                        .dump(-1, ' ', false, ordered_json::error_handler_t::replace);
            text += ':';
            append(text, member.value());
        }
        text += '}';
    } else if (value.is_array()) {
        text += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i != 0)
                text += ',';
            append(text, value[i]);
        }
        text += ']';
    } else if (value.is_number_float()) {
        text += JsonText::decimal(value.get<double>());
    } else {
        text += value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    }
}

} // namespace

std::string JsonText::of(const ordered_json& value) {
    std::string text;
    append(text, value);
    return text;
}

// Six decimals are printed, then trailing zeros are cut down to one digit after the point:
// 2.500000 becomes 2.5 and 3.000000 becomes 3.0. JSON has no NaN or infinity, hence null.
std::string JsonText::decimal(double value) {
    if (!std::isfinite(value))
        return "null";
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.6f", value);
    std::string text = digits;
    while (text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
    // A tiny negative such as -1e-9 rounds to -0.0 and loses its sign here.
    return text == "-0.0" ? "0.0" : text;
}
