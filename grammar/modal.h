#ifndef MODALCHECK_MODAL_H
#define MODALCHECK_MODAL_H

#include <cstdio>

#define YYLMAX 8192

extern FILE* yyin;          // the problem file; never closed by the scanner
extern char yytext[YYLMAX]; // the text of the last match, empty at the end of the input

// The next token code, or -1 at the end of the input. Atoms are written with the letter of
// ProblemReading::current(). An unrecognised character or a fatal scanner error reports its
// message (the rejection through ProblemReading), sets scannerExitStatus and returns
// SCANNER_HALTED.
int yylex();

extern int scannerExitStatus; // status the run ends with after SCANNER_HALTED

void yyrestart(); // forgets all input and state, so another file can be scanned from its start

// Where the last match starts in the input (line and column from 1, in bytes) and its length;
// at the end of the input, the end with length 0.
struct ScannerPlace {
    unsigned long long offset = 0;
    unsigned long long line = 1;
    unsigned long long column = 1;
    unsigned long long length = 0;
};
const ScannerPlace& lastMatchPlace();

#endif
