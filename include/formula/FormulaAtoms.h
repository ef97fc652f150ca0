#ifndef MODALCHECK_FORMULAATOMS_H
#define MODALCHECK_FORMULAATOMS_H

class Term;

// What the atoms of a formula are, read from its tree without recursion.
class FormulaAtoms {
  public:
    // The formula reads p0 and no other variable: no answer can give it a value.
    static bool onlyVariableZero(const Term* root);
};

#endif
