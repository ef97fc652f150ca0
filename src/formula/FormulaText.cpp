/*
 * Writes a formula as text with every list in parentheses, cut to a maximal length. The recursive
 * writer gives up once the text is too long, so a huge formula costs little more than the part
 * shown, and the caller then trims the text and adds dots.
 */
#include "formula/FormulaText.h"

#include "BooleanConstant.h"
#include "BooleanOperation.h"
#include "ModalOperation.h"
#include "PropositionalVariable.h"

namespace {

// Every level writes at least one byte before it descends, so the depth stays below limit.
void write(const Term* node, std::string& text, std::size_t limit) {
    // Stops past the limit and not at it: a text longer than the limit is how the caller learns
    // that something must be cut.
    if (text.size() > limit)
        return;
    if (node->negated)
        text += '~';
    if (const auto* literal = dynamic_cast<const PropositionalVariable*>(node)) {
        text += "p" + std::to_string(literal->id);
    } else if (const auto* constant = dynamic_cast<const BooleanConstant*>(node)) {
        text += constant->value ? "true" : "false";
    } else if (const auto* modal = dynamic_cast<const ModalOperation*>(node)) {
        const std::string relation = std::to_string(modal->relation);
        text += modal->op == O_DIAMOND ? "<r" + relation + ">" : "[r" + relation + "]";
        write(modal->children[0], text, limit);
    } else if (const auto* list = dynamic_cast<const BooleanOperation*>(node)) {
        text += '(';
        for (std::size_t i = 0; i < list->children.size() && text.size() <= limit; ++i) {
            if (i > 0)
                text += list->op == O_AND ? " & " : " | ";
            write(list->children[i], text, limit);
        }
        text += ')';
    }
}

} // namespace

std::string FormulaText::of(const Term* node, std::size_t maxLength) {
    std::string text;
    write(node, text, maxLength);
    // With maxLength 10 the first 7 bytes and three dots remain; with 3 or less only the dots.
    if (text.size() > maxLength)
        text = text.substr(0, maxLength > 3 ? maxLength - 3 : 0) + "...";
    return text;
}
