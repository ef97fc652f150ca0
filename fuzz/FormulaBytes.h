#ifndef MODALCHECK_FORMULABYTES_H
#define MODALCHECK_FORMULABYTES_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "modal.h"
#include "modal.tab.h"

// Parses the bytes as a problem file, attaching what the parser builds to Formula::instance;
// the parser's result, or -1 when the bytes could not be opened as a file.
inline int parseFormulaBytes(const uint8_t* data, std::size_t size) {
    // fmemopen refuses an empty buffer; an empty problem file is read from /dev/null instead.
    std::FILE* in = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "r")
                             : std::fopen("/dev/null", "r");
    if (in == nullptr)
        return -1;
    yyin = in;
    yyrestart();
    const int parsed = yyparse();
    std::fclose(in);
    yyin = nullptr;
    return parsed;
}

#endif
