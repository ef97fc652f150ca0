#ifndef MODALCHECK_MANIFEST_H
#define MODALCHECK_MANIFEST_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A line of a manifest: the pair of files it names, or why it names none.
struct ManifestEntry {
    uint64_t line = 0; // counted from 1
    std::string problem;
    std::string answer;
    std::string defect; // empty when the line names a pair
};

// The pairs a batch verifies, one a line:
//   manifest ::= { line LF }            the last line may lack its LF
//   line     ::= pair | comment | blank
//   pair     ::= name TAB name          the problem file, then the answer file
//   comment  ::= "#" { any byte }
//   blank    ::= { " " | TAB | CR }
//   name     ::= plain | quoted
//   plain    ::= { any byte but TAB, LF and NUL }, not empty, not starting with a double quote
//                (nor, for the problem file, with "#")
//   quoted   ::= '"' { any byte but '"', '\' and LF | escape } '"'
//   escape   ::= '\\' | '\"' | '\t' | '\n' | '\r' | '\x' HEX HEX (not 00)
// Names are taken as they are: a relative one from the current directory, as a shell loop
// would. A line that is not a pair, a comment or a blank one is an entry with its defect.
class Manifest {
  public:
    explicit Manifest(std::string text);

    // The next entry, a pair or a defective line; false after the last one.
    bool next(ManifestEntry& entry);
    uint64_t nbEntries() const; // of the whole text, pairs and defective lines

    static ManifestEntry entryOf(std::string_view line, uint64_t number);

  private:
    std::string text;
    std::size_t at = 0;      // where the next line begins
    uint64_t lineNumber = 0; // of the last line read

    static bool isEntry(std::string_view line);       // neither a comment nor blank
    std::string_view lineAt(std::size_t& from) const; // the line that begins there; from: the next
};

#endif
