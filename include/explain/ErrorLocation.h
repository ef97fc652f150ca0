#ifndef MODALCHECK_ERRORLOCATION_H
#define MODALCHECK_ERRORLOCATION_H

#include <string>

struct ScannerPlace;

// Where in the problem file the scanner or the parser stopped, as comment lines that show the
// excerpt of that line around the token and a caret under it.
class ErrorLocation {
  public:
    static constexpr std::size_t excerptLength = 80;

    // "c FILE:LINE:COLUMN: excerpt\nc    ^\n"; the excerpt stays empty if the file is unreadable.
    static std::string describe(const std::string& path, const ScannerPlace& place);

    // The option that reads a file refused as it was (parsed as yyparse returned): atoms written
    // with the other atom letter, or more pending symbols than the parser's limit. A comment
    // line, or nothing when no option would help.
    static std::string hint(const std::string& path, const ScannerPlace& place, int parsed);
};

#endif
