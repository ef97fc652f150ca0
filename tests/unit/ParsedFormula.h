#ifndef MODALCHECK_TESTS_PARSEDFORMULA_H
#define MODALCHECK_TESTS_PARSEDFORMULA_H

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Formula.h"
#include "formula/NodeArena.h"
#include "Term.h"
#include "modal.h"
#include "modal.tab.h"

// The tree the parser builds for a formula text, attached to Formula::instance; the parser's
// own output is swallowed. Null when no root was attached.
inline Term* parseFormula(const std::string& text) {
    Formula::instance->forgetRoot();
    NodeArena::reset();
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    yyin = file;
    yyrestart();
    testing::internal::CaptureStdout();
    yyparse();
    testing::internal::GetCapturedStdout();
    std::fclose(file);
    yyin = nullptr;
    return Formula::instance->root;
}

// Leaves no tree behind for the next test.
class ParsedFormulaTest : public testing::Test {
  protected:
    void TearDown() override {
        Formula::instance->forgetRoot();
        NodeArena::reset();
    }
};

#endif
