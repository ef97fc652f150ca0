/*
 * Turns the text of a manifest into entries, one pair of file names per line, and tells what is
 * wrong with a line that is badly written. next walks the text with a cursor and a line counter
 * held in the object; a line that isEntry accepts goes to entryOf, which calls readName for each
 * of the two names in turn. A defect is handed back inside the entry and does not stop the walk.
 * nbEntries scans with a cursor of its own, so counting does not move next.
 */
#include "batch/Manifest.h"

#include <algorithm>
#include <utility>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads one name from `line` at `at`, up to the tab or the end of the line; empty defect when
// it is well written.
std::string readName(std::string_view line, std::size_t& at, std::string& name) {
    // An unquoted name runs to the next tab, its backslashes taken as they are; a double quote has
    // a meaning only as the first byte.
    if (at < line.size() && line[at] != '"') {
        const std::size_t end = std::min(line.find('\t', at), line.size());
        name.assign(line.substr(at, end - at));
        at = end;
        if (name.find('\0') != std::string::npos)
            return "a file name holds no NUL byte";
        return "";
    }
    if (at == line.size())
        return "";
    for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '\\') {
            name += line[at];
            continue;
        }
        // A backslash that is the line's last byte gives NUL here, which matches no escape and so
        // ends in the defect below.
        const char escaped = ++at < line.size() ? line[at] : '\0';
        if (escaped == '\\' || escaped == '"') {
            name += escaped;
        } else if (escaped == 't') {
            name += '\t';
        } else if (escaped == 'n') {
            name += '\n';
        } else if (escaped == 'r') {
            name += '\r';
        } else if (escaped == 'x' && at + 2 < line.size() && hexValue(line[at + 1]) >= 0 &&
                   hexValue(line[at + 2]) >= 0) {
            // \x41 gives 4 * 16 + 1 = 65, an 'A'. The cursor still stands on the x: two steps
            // more, and the loop's own, pass both digits.
            const char byte = char(hexValue(line[at + 1]) * 16 + hexValue(line[at + 2]));
            if (byte == '\0')
                return "a file name holds no NUL byte";
            name += byte;
            at += 2;
        } else {
            return "an escape in a quoted name is \\\\, \\\", \\t, \\n, \\r or \\xHH";
        }
    }
    if (at == line.size())
        return "a quoted name ends with a double quote";
    ++at;
    if (at < line.size() && line[at] != '\t')
        return "a quoted name is followed by the tab or the end of the line";
    return "";
}

} // namespace

Manifest::Manifest(std::string text) : text(std::move(text)) {}

bool Manifest::isEntry(std::string_view line) {
    if (!line.empty() && line[0] == '#')
        return false;
    return line.find_first_not_of(" \t\r") != std::string_view::npos;
}

ManifestEntry Manifest::entryOf(std::string_view line, uint64_t number) {
    ManifestEntry entry;
    entry.line = number;
    std::size_t at = 0;
    std::string defect = readName(line, at, entry.problem);
    if (defect.empty() && at == line.size())
        defect = "a pair is a problem file and an answer file, separated by a tab";
    if (defect.empty()) {
        ++at; // the tab
        defect = readName(line, at, entry.answer);
    }
    // A name ends at a tab or at the end of the line, so what is left here begins with a second
    // tab.
    if (defect.empty() && at != line.size())
        defect = "a pair names two files, separated by one tab: quote a name that holds one";
    if (defect.empty() && (entry.problem.empty() || entry.answer.empty()))
        defect = "a file name is not empty";
    if (!defect.empty()) {
        // Names read before the defect was found are dropped, so a defective entry never carries
        // half a pair.
        entry.problem.clear();
        entry.answer.clear();
        entry.defect = defect;
    }
    return entry;
}

std::string_view Manifest::lineAt(std::size_t& from) const {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string_view line(text.data() + from, end - from);
    // Passes the newline, or lands one past the size when the last line has none: callers compare
    // with < before they ask for another line.
    from = end + 1;
    return line;
}

bool Manifest::next(ManifestEntry& entry) {
    while (at < text.size()) {
        const std::string_view line = lineAt(at);
        ++lineNumber;
        if (isEntry(line)) {
            entry = entryOf(line, lineNumber);
            return true;
        }
    }
    return false;
}

uint64_t Manifest::nbEntries() const {
    uint64_t count = 0;
    for (std::size_t from = 0; from < text.size();)
        count += isEntry(lineAt(from));
    return count;
}
