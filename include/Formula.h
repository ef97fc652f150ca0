#ifndef MODALCHECK_FORMULA_H
#define MODALCHECK_FORMULA_H

class Kripke;
class Term;

// The holder of the formula tree's root; there is exactly one, Formula::instance.
class Formula {
  public:
    Term* root = nullptr;

    static Formula* instance;

    bool setRoot(Term* node);   // attaches node unless a root is attached already
    void simplify();            // the normalisation passes, in order; nothing without a root
    // Root at world 0; CHECK_UNKNOWN without root. Reusing results at worlds reached by several
    // edges gives the same result and explanation as evaluating every node afresh (for a
    // diamond that fails, the record may name a lower node of its chain, at the same world).
    int checkFormula(const Kripke& model, bool reuseResults = true) const;
    void forgetRoot();          // back to no root, for a further run in the same process

    virtual ~Formula();         // destroys the root node only
};

#endif
