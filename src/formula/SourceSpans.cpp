/*
 * Keeps, for formula nodes, the bytes of the input they were read from, and gives back their text
 * and their line and column. Spans are noted first; settle then walks the final tree to mark the
 * nodes that now mean the negation of their text, and has to follow the last note, since noting a
 * node clears its mark. Text and positions come from opening the file at path again, so it must
 * not have changed in between.
 */
#include "formula/SourceSpans.h"

#include <algorithm>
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
        // The skip ends on the line feed, which the loop then steps over, so a comment counts as
        // one blank.
        if (c == '#') {
            while (i < raw.size() && raw[i] != '\n')
                ++i;
            blank = true;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
        } else {
            // A blank is written only once another byte follows, which drops those at both ends.
            if (blank && !text.empty())
                text += ' ';
            blank = false;
            text += c;
        }
    }
    return text;
}

// Such a text can take or lose a leading "~" without parentheses: "~p1" and "[r1]p1" pass, "p1&p2"
// does not.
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
    // "(p1) & (p2)" has the right first and last bytes, but its depth is back at 0 after "(p1)",
    // so it is no group.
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
    const unsigned long long length = end - begin;
    // Keeps the negation the node has now, for settle to compare with the final tree. A length too
    // large for 32 bits is capped.
    const Span span{node, begin, uint32_t(length < UINT32_MAX ? length : UINT32_MAX),
                    node->negated, false};
    if (!spans.empty() && spans.back().node == node)
        spans.back() = span; // a group around the node noted last
    else
        spans.push_back(span);
    sorted = false;
}

// Sorts at the first lookup after a note, so a run of lookups sorts once. The pointer leads into
// spans and holds only until the next note.
SourceSpans::Span* SourceSpans::find(const Term* node) const {
    if (!sorted) {
        // a node noted again (a group around it) keeps its last note
        std::stable_sort(spans.begin(), spans.end(),
                         [](const Span& a, const Span& b) { return a.node < b.node; });
        // The stable sort leaves the notes of one node in the order they were made, so stepping
        // back one slot lets the later replace the earlier: A1 A2 B becomes A2 B.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (kept > 0 && spans[kept - 1].node == spans[i].node)
                --kept;
            spans[kept++] = spans[i];
        }
        spans.resize(kept);
        sorted = true;
    }
    const auto at = std::lower_bound(spans.begin(), spans.end(), node,
                                     [](const Span& span, const Term* wanted) {
                                         return span.node < wanted;
                                     });
    return at != spans.end() && at->node == node ? &*at : nullptr;
}

void SourceSpans::settle(const Term* root) {
    if (root == nullptr)
        return;
    // (node, parity of the negations on it and above it), without recursion
    std::vector<std::pair<const Term*, bool>> pending{{root, root->negated}};
    while (!pending.empty()) {
        const auto [node, parity] = pending.back();
        pending.pop_back();
        // A p1 noted without negation that now carries one, with none above it, has parity true
        // against false and is marked. Two negations on the path cancel out.
        if (Span* span = find(node))
            span->negatesNode = parity != span->negatedWhenNoted;
        for (const Term* child : node->children)
            pending.emplace_back(child, parity != child->negated);
    }
}

std::optional<std::string> SourceSpans::textOf(const Term* node, std::size_t maxLength) const {
    const Span* found = find(node);
    if (found == nullptr)
        return std::nullopt;
    const Span& span = *found;
    // a modal node that absorbed others holds the conjunction the merge made, which has no text
    const auto* modal = dynamic_cast<const ModalOperation*>(node);
    if (modal != nullptr && find(modal->children[0]) == nullptr)
        return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    const unsigned long long nbBytes = span.length;
    // Folding can shrink the text a lot, so more than maxLength is read, yet never the whole of a
    // long span: at most 464 bytes for a maxLength of 100.
    std::string raw(nbBytes < 4 * maxLength + 64 ? nbBytes : 4 * maxLength + 64, '\0');
    const bool read = std::fseek(file, long(span.begin), SEEK_SET) == 0 &&
                      std::fread(&raw[0], 1, raw.size(), file) == raw.size();
    std::fclose(file);
    if (!read)
        return std::nullopt;
    std::string text = folded(raw);
    while (isGroup(text) && isAtom(text.substr(1, text.size() - 2)))
        text = text.substr(1, text.size() - 2); // "(~p1)" is the literal ~p1
    // "~p1" becomes "p1", while "p1" and "(p1 & p2)" just get a "~". A bare "p1 & p2" needs
    // parentheses too, or the "~" would cover p1 alone.
    if (span.negatesNode)
        text = isAtom(text) && text[0] == '~'   ? text.substr(1)
               : isAtom(text) || isGroup(text) ? "~" + text
                                               : "~(" + text + ")";
    // A span that was read only in part gets its dots even if the folded text would fit.
    if (text.size() > maxLength || raw.size() < nbBytes)
        text = text.substr(0, maxLength > 3 ? maxLength - 3 : 0) + "...";
    return text;
}

std::optional<SourceSpans::Position> SourceSpans::positionOf(const Term* node) const {
    // a node the normalisation made stands where its first operand does
    const Span* span = find(node);
    for (; span == nullptr && node != nullptr; span = find(node)) {
        if (node->children.empty() || dynamic_cast<const ModalOperation*>(node) != nullptr)
            return std::nullopt;
        node = node->children[0];
    }
    // The offsets of the line feeds are gathered once, in ascending order, for the binary search
    // below. The flag is set before opening, so a file that fails to open is not tried again.
    if (!lineFeedsRead) {
        lineFeedsRead = true;
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            char block[65536];
            unsigned long long offset = 0;
            for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;
                 offset += got)
                for (std::size_t i = 0; i < got; ++i)
                    if (block[i] == '\n')
                        lineFeeds.push_back(offset + i);
            std::fclose(file);
        }
    }
    const auto before = std::lower_bound(lineFeeds.begin(), lineFeeds.end(), span->begin);
    const unsigned long long line = 1 + static_cast<unsigned long long>(before - lineFeeds.begin());
    const unsigned long long lineStart = before == lineFeeds.begin() ? 0 : *(before - 1) + 1;
    return Position{line, span->begin - lineStart + 1};
}
