#include "cli/TextRenderer.h"

#include "cli/Verdict.h"

namespace {

// The parts of the text output, in their order.
struct Parts {
    const std::string* parts[3];
    explicit Parts(const Verdict& verdict)
        : parts{&verdict.text, &verdict.model, &verdict.witness} {}
    const std::string* const* begin() const { return parts; }
    const std::string* const* end() const { return parts + 3; }
};

} // namespace

std::string TextRenderer::text(const Verdict& verdict) {
    std::string whole;
    for (const std::string* part : Parts(verdict))
        whole += *part;
    return whole;
}

std::size_t TextRenderer::write(const Verdict& verdict, std::size_t from, std::FILE* out) {
    std::size_t at = 0;
    for (const std::string* part : Parts(verdict)) {
        if (from < at + part->size())
            std::fwrite(part->data() + (from - at), 1, at + part->size() - from, out);
        at += part->size();
        from = from > at ? from : at;
    }
    return at;
}
