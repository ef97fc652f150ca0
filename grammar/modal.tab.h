#ifndef MODALCHECK_MODAL_TAB_H
#define MODALCHECK_MODAL_TAB_H

#include "Operation.h"

class Term;

// Token codes shared by the scanner and the parser.
enum yytokentype {
    LROUND = 258,     // "(" or "begin"
    RROUND = 259,     // ")" or "end"
    IFF = 260,        // "<->"
    IMP = 261,        // "->"
    OR = 262,         // "|"
    AND = 263,        // "&"
    DIAMOND = 264,    // "<rN>"
    BOX = 265,        // "[rN]"
    NOT = 266,        // "~"
    VALUE = 267,      // "true" or "false"
    IDENTIFIER = 268, // "pN"
    SCANNER_HALTED = 269, // not a token: the scanner met a fatal error and the run must end
};

// The semantic value of a token or of a grammar symbol.
union YYSTYPE {
    bool value;     // VALUE
    char* text;     // IDENTIFIER: a heap copy of "pN", owned by the parser
    Term* term;     // the formula symbols
    operator_t op;  // the operator symbols
};

extern YYSTYPE yylval;

// Parses yyin into a tree and attaches its root to Formula::instance, with the stack limit and
// the spans of ProblemReading::current(). Returns 0 for one complete formula or an empty input,
// 1 after a syntax error, 2 when the stack limit was reached, 3 when the scanner halted the run
// (scannerExitStatus then holds the status to end with).
int yyparse();
void yyerror(const char* message); // "c PARSER: ...", through ProblemReading

#endif
