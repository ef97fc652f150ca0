/*
 * Reads a shard written as index/count in decimal, such as 2/8, and gives nothing for other text
 * or a null pointer.
 */
#include "batch/Shard.h"

namespace {

// Decimal digits up to the end or a slash, 1 to 2^31 - 1; the place after them.
const char* readNumber(const char* text, uint32_t& number) {
    uint64_t value = 0;
    const char* at = text;
    for (; *at >= '0' && *at <= '9'; ++at) {
        value = value * 10 + uint64_t(*at - '0');
        // Tested after each digit, so that value cannot overflow its 64 bits however long the text
        // is.
        if (value > 2147483647u)
            return nullptr;
    }
    if (at == text || value == 0)
        return nullptr;
    number = uint32_t(value);
    return at;
}

} // namespace

std::optional<Shard> Shard::read(const char* text) {
    Shard shard;
    const char* at = text != nullptr ? readNumber(text, shard.index) : nullptr;
    if (at == nullptr || *at != '/')
        return std::nullopt;
    at = readNumber(at + 1, shard.count);
    // The index counts from 1: 8/8 is accepted, 9/8 is not.
    if (at == nullptr || *at != '\0' || shard.index > shard.count)
        return std::nullopt;
    return shard;
}
