#ifndef MODALCHECK_TERM_H
#define MODALCHECK_TERM_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formula/ArenaAllocator.h"

class Evaluation;
class Kripke;

// Check results, as returned by checkBranch and Formula::checkFormula.
enum : int { CHECK_FALSE = 0, CHECK_TRUE = 1, CHECK_UNKNOWN = 2 };

// Values of Term::code: what the last failure written to the record was.
enum : int {
    CODE_NONE = 0,                // nothing recorded
    CODE_OPPOSITE_VALUE = 1,      // a literal whose variable has the opposite value
    CODE_NO_VALUE = 2,            // a literal whose variable has no value
    CODE_NO_WITNESS = 3,          // a diamond without a successor making its operand true
    CODE_OR_FALSE_AND_UNKNOWN = 4,
    CODE_OR_ALL_UNKNOWN = 5,
    CODE_AND_UNKNOWN = 6,
    CODE_NOT_A_WORLD = 7,         // the evaluation met a world number outside the model
};

// A node of the formula tree. Nodes live in the node arena in creation order; child pointers
// do not own, so destroying a node never destroys its children.
class Term {
  public:
    std::vector<Term*, ArenaAllocator<Term*>> children; // operands, in order
    bool negated = false;                                // the node stands negated
    // Noted as nodes are adopted, never lowered when one moves away: the node is a modal
    // operation or holds one, and the number of nodes from here down, at most UINT16_MAX.
    bool holdsModal : 1;
    bool isLiteral : 1; // a PropositionalVariable, which the evaluation checks without a call
    uint16_t nbNodesBelow = 1;
    // Where the results of this node are kept, while a ResultStore keeps some. The fields from
    // negated to here fill the space before parent: a node is no larger for them.
    mutable uint32_t resultSlot = NO_RESULT_SLOT;
    static constexpr uint32_t NO_RESULT_SLOT = UINT32_MAX;
    Term* parent = nullptr;   // the node that adopted this one last
    uint32_t chainLength = 0; // equal modal operators from here down

    // The failure record: where the last failure seen by the evaluation happened.
    static const Term* nodeReason;
    static uint32_t worldReason;
    static int code;

    virtual ~Term();
    virtual void addChild(Term* child);                           // append and adopt
    virtual void propagateInfoAboutModalChains(unsigned& counter); // sets chainLength below
    virtual void display(FILE* out) const;                        // formula syntax, no newline
    virtual int checkBranch(Evaluation& evaluation, uint32_t world) const; // CHECK_* at world
    int checkBranch(const Kripke& model, uint32_t world) const; // afresh, nothing reused
    void boolAssociation() { associateBooleans(); } // same-operator children into parent
    virtual void boxLifting();          // merges boxes under AND, diamonds under OR
    virtual void pushNegationInwards(); // negation normal form
    virtual void orderChildren();       // sorts every child list by creation order

    void deleteChild(uint32_t index);   // swaps the child with the last one and drops it

    static std::string getReasonUnchecked(); // the explanation of the failure record

    static void* operator new(std::size_t size);
    static void operator delete(void* node) noexcept;

    // boolAssociation at this node; returns how many entries its flattenings passed over (0:
    // everything below is flat), so that a flattening above examines this node again.
    virtual std::size_t associateBooleans();

  protected:
    Term() : holdsModal(false), isLiteral(false) {}
    Term(const Term&) = delete;
    Term& operator=(const Term&) = delete;
};

#endif
