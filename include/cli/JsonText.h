#ifndef MODALCHECK_JSONTEXT_H
#define MODALCHECK_JSONTEXT_H

#include <string>

#include <nlohmann/json.hpp>

// A JSON value on one line, as nlohmann-json writes it, except that a number with a fraction
// is a plain decimal to the microsecond ("0.000073", "2.0"), never with an exponent. Bytes of
// strings that are not UTF-8 become U+FFFD.
class JsonText {
  public:
    static std::string of(const nlohmann::ordered_json& value); // throws std::bad_alloc
    static std::string decimal(double value);
};

#endif
