// The one table of options: the manual's list of options and the README's are held to it,
// entry by entry and in its order, and each row is complete.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/OptionTable.h"

namespace {

// A file that cannot be opened gives an empty string, which shows up later as a list without
// entries.
std::string readWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // getline drops the line feed, and a final one adds no empty line. A carriage return would
    // stay and spoil the exact comparisons below.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// A name as the manual writes it: its hyphens escaped.
std::string escaped(const std::string& text) {
    // The name a-b becomes a\-b.
    std::string escapedText;
    for (char c : text)
        escapedText += c == '-' ? std::string("\\-") : std::string(1, c);
    return escapedText;
}

// tolower is defined only for EOF and the values of unsigned char, so a char that may be negative
// is cast first.
std::string lowered(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The line that names the option at the head of its entry in the manual's OPTIONS.
std::string manualHead(const OptionRow& row) {
    const std::string name = "\\-\\-" + escaped(row.name);
    // The short name enters the head only for an option without an argument. Short name x and name
    // a-b then give .BR \-x ", " \-\-a\-b.
    switch (row.argument) {
    case OptionRow::none:
        return row.shortName != '\0' ? ".BR \\-" + std::string(1, row.shortName) + " \", \" " + name
                                     : ".B " + name;
    case OptionRow::required:
        return ".BI " + name + "= " + lowered(row.argumentName);
    case OptionRow::optional:
        return ".BR " + name + " [\\fB=\\fI" + lowered(row.argumentName) + "\\fR]";
    }
    return "";
}

// The first cell of the option's row in the README's table.
std::string readmeCell(const OptionRow& row) {
    // Short name o, name out and a required argument FILE give -o, --out=FILE, with the short and
    // the long form each in backquotes. An optional argument gives --out[=FILE].
    std::string cell = row.shortName != '\0' ? "`-" + std::string(1, row.shortName) + "`, " : "";
    cell += "`--" + std::string(row.name);
    if (row.argument == OptionRow::required)
        cell += "=" + std::string(row.argumentName);
    else if (row.argument == OptionRow::optional)
        cell += "[=" + std::string(row.argumentName) + "]";
    return cell + "`";
}

TEST(OptionTable, TheManualListsEveryOptionInOrder) {
    const std::vector<std::string> lines = linesOf(readWholeFile(MODALCHECK_MANUAL));
    std::vector<std::string> heads;
    bool inOptions = false;
    // The loop goes by index because the head is the line after .TP. The bound on i + 1 covers a
    // .TP on the last line.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // rfind with position 0 tests for a prefix. Each section heading sets the flag anew, so
        // entries of later sections are not collected.
        if (lines[i].rfind(".SH", 0) == 0)
            inOptions = lines[i] == ".SH OPTIONS";
        else if (inOptions && lines[i] == ".TP" && i + 1 < lines.size())
            heads.push_back(lines[i + 1]);
    }
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < OptionTable::nbRows; ++i)
        expected.push_back(manualHead(OptionTable::rows[i]));
    // Whole lists are compared, so a missing, extra or misplaced entry fails as well as a misspelt
    // one.
    EXPECT_EQ(heads, expected);
}

TEST(OptionTable, TheReadmeListsEveryOptionInOrder) {
    const std::vector<std::string> lines =
        linesOf(readWholeFile(std::string(MODALCHECK_SOURCE_DIR) + "/README.md"));
    std::vector<std::string> cells;
    bool inOptions = false;
    // The space in "## " keeps a "### " heading from ending the section. Rows count only if their
    // first cell opens with a backquote, which skips the table's heading and rule. In "| `--help`
    // | Text |" the cell starts at 2 and " |" is found at 10, so 8 characters are taken.
    for (const std::string& line : lines) {
        if (line.rfind("## ", 0) == 0)
            inOptions = line == "## Options";
        else if (inOptions && line.rfind("| `", 0) == 0)
            cells.push_back(line.substr(2, line.find(" |", 2) - 2));
    }
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < OptionTable::nbRows; ++i)
        expected.push_back(readmeCell(OptionTable::rows[i]));
    EXPECT_EQ(cells, expected);
}

TEST(OptionTable, RowsAreComplete) {
    std::set<std::string> names;
    std::set<char> shortNames;
    for (std::size_t i = 0; i < OptionTable::nbRows; ++i) {
        const OptionRow& row = OptionTable::rows[i];
        SCOPED_TRACE(row.name);
        // insert reports false for a value already in the set, so a repeated name fails here.
        EXPECT_TRUE(names.insert(row.name).second);
        // A zero byte means no short name, and many rows may have it.
        if (row.shortName != '\0') {
            EXPECT_TRUE(shortNames.insert(row.shortName).second);
        }
        // manualHead and readmeCell build a string from argumentName whenever an argument is
        // taken, so it must not be null then.
        EXPECT_EQ(row.argument == OptionRow::none, row.argumentName == nullptr);
        const std::size_t length = std::strlen(row.help);
        // An assertion, because length - 1 would wrap around for an empty text on the line that
        // follows.
        ASSERT_GT(length, 0u);
        EXPECT_EQ(row.help[length - 1], '\n');
        EXPECT_NE(row.take, nullptr);
        // A row may have no refusal. One that is there must contain %s and no other percent sign,
        // so even an escaped %% fails.
        if (row.refusal != nullptr) {
            const std::string refusal = row.refusal;
            EXPECT_NE(refusal.find("%s"), std::string::npos);
            EXPECT_EQ(refusal.find('%'), refusal.rfind('%')); // that one conversion only
        }
    }
}

} // namespace
