/*
 * Joins the verdict's text, model and witness into one output, either as a string or written to a
 * stream from a given byte offset on.
 */
#include "cli/TextRenderer.h"

#include <array>

#include "cli/Verdict.h"

namespace {

// The parts of the text output, in their order.
std::array<const std::string*, 3> partsOf(const Verdict& verdict) {
    return {&verdict.text, &verdict.model, &verdict.witness};
}

} // namespace

std::string TextRenderer::text(const Verdict& verdict) {
    std::string whole;
    for (const std::string* part : partsOf(verdict))
        whole += *part;
    return whole;
}

std::size_t TextRenderer::write(const Verdict& verdict, std::size_t from, std::FILE* out) {
    std::size_t at = 0;
    for (const std::string* part : partsOf(verdict)) {
        // With parts of 5 and 3 bytes and from = 6, the first part is skipped and the second gives
        // its last 2 bytes.
        if (from < at + part->size())
            std::fwrite(part->data() + (from - at), 1, at + part->size() - from, out);
        at += part->size();
        from = from > at ? from : at;
    }
    return at;
}
