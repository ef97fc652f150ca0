#include "formula/SourceSpans.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "ModalOperation.h"
#include "Term.h"

namespace {

// Blanks folded to one space and comments dropped, as the scanner skips both.
std::string folded(const std::string& raw) {
    std::string text;
    bool blank = false;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '#') {
            while (i < raw.size() && raw[i] != '\n')
                ++i;
            blank = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
        } else {
            if (blank && !text.empty())
                text += ' ';
            blank = false;
            text += c;
        }
    }
    return text;
}

bool isAtom(const std::string& text) {
    for (char c : text)
        if (c == ' ' || c == '(' || c == '&' || c == '|' || c == '-' || c == '>')
            return false;
    return true;
}

// Whether the text is one group, its first "(" closed by its last byte.
bool isGroup(const std::string& text) {
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return false;
    std::size_t depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        depth += text[i] == '(' ? 1 : 0;
        depth -= text[i] == ')' ? 1 : 0;
        if (depth == 0 && i + 1 < text.size())
            return false;
    }
    return true;
}

} // namespace

void SourceSpans::note(const Term* node, unsigned long long begin, unsigned long long end) {
    const Term* first = node->children.empty() ? nullptr : node->children[0];
    spans.put(node, 0, Span{begin, end, node->negated, first, false});
}

void SourceSpans::settle(const Term* root) {
    if (root == nullptr)
        return;
    // (node, parity of the negations on it and above it), without recursion
    std::vector<std::pair<const Term*, bool>> pending{{root, root->negated}};
    while (!pending.empty()) {
        const auto [node, parity] = pending.back();
        pending.pop_back();
        if (Span* span = spans.find(node, 0))
            span->negatesNode = parity != span->negatedWhenNoted;
        for (const Term* child : node->children)
            pending.emplace_back(child, parity != child->negated);
    }
}

std::optional<std::string> SourceSpans::textOf(const Term* node, std::size_t maxLength) const {
    const Span* found = spans.find(node, 0);
    if (found == nullptr)
        return std::nullopt;
    const Span& span = *found;
    const auto* modal = dynamic_cast<const ModalOperation*>(node);
    if (modal != nullptr && modal->children[0] != span.operand)
        return std::nullopt; // boxes were merged into it
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    const unsigned long long nbBytes = span.end - span.begin;
    std::string raw(nbBytes < 4 * maxLength + 64 ? nbBytes : 4 * maxLength + 64, '\0');
    const bool read = std::fseek(file, long(span.begin), SEEK_SET) == 0 &&
                      std::fread(&raw[0], 1, raw.size(), file) == raw.size();
    std::fclose(file);
    if (!read)
        return std::nullopt;
    std::string text = folded(raw);
    while (isGroup(text) && isAtom(text.substr(1, text.size() - 2)))
        text = text.substr(1, text.size() - 2); // "(~p1)" is the literal ~p1
    if (span.negatesNode)
        text = isAtom(text) && text[0] == '~'   ? text.substr(1)
               : isAtom(text) || isGroup(text) ? "~" + text
                                               : "~(" + text + ")";
    if (text.size() > maxLength || raw.size() < nbBytes)
        text = text.substr(0, maxLength > 3 ? maxLength - 3 : 0) + "...";
    return text;
}
