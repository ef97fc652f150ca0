// The formula parser: a shift-reduce parser over this grammar, with its stack held explicitly
// so that a chain of implications of any length parses without recursion.
//
//   Start                  ::= (nothing) | Formula
//   Formula                ::= BooleanFormula | ModalFormula | UnaryFormula
//                            | LROUND Formula RROUND
//   BooleanConstant        ::= VALUE
//   PropositionalVariable  ::= IDENTIFIER
//   BooleanFormula         ::= Formula BinaryBoolOperator Formula
//                            | Formula IMP Formula
//                            | PropositionalVariable IFF PropositionalVariable
//   ModalFormula           ::= ModalOperator LROUND Formula RROUND
//                            | ModalOperator ModalFormula
//                            | ModalOperator UnaryFormula
//   UnaryFormula           ::= BooleanConstant | PropositionalVariable
//                            | UnaryBoolOperator UnaryFormula
//                            | UnaryBoolOperator ModalFormula
//                            | UnaryBoolOperator LROUND Formula RROUND
//   ModalOperator          ::= BOX | DIAMOND
//   BinaryBoolOperator     ::= AND | OR
//   UnaryBoolOperator      ::= NOT
//
// The binary operators bind equally and group to the right, except that an implication
// directly followed by another "->" is reduced first, which groups such chains to the left.
// The stack holds one entry for the start and one for every symbol read and not yet combined
// into its parent; a symbol that would become entry number 10000 exhausts it, unless the limit
// is lifted (then only memory bounds it). The chain productions of one symbol (IDENTIFIER to
// PropositionalVariable, NOT to UnaryBoolOperator, ...) replace an entry in place, so they are
// applied at once.

#include "modal.tab.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BooleanConstant.h"
#include "BooleanOperation.h"
#include "Formula.h"
#include "ModalOperation.h"
#include "PropositionalVariable.h"
#include "formula/ProblemReading.h"
#include "formula/SourceSpans.h"
#include "modal.h"

YYSTYPE yylval;

namespace {

constexpr std::size_t initialDepth = 200;
constexpr std::size_t maximalDepth = 10000;

enum Symbol {
    START,
    OPEN,             // LROUND
    CLOSE,            // RROUND, combined as soon as it is read
    EQUIVALENCE,      // IFF
    IMPLICATION,      // IMP
    BINARY_OPERATOR,  // BinaryBoolOperator
    MODAL_OPERATOR,   // ModalOperator
    UNARY_OPERATOR,   // UnaryBoolOperator
    VARIABLE,         // PropositionalVariable
    UNARY_FORMULA,    // UnaryFormula
    MODAL_FORMULA,    // ModalFormula
    FORMULA,          // Formula
};

struct Entry {
    Symbol symbol;
    YYSTYPE value;
    unsigned long long begin = 0; // the bytes of the problem file the symbol was read from
    unsigned long long end = 0;
};

enum class Step { Continue, Accept, SyntaxError, Exhausted };

constexpr int endOfInput = 0;

bool isBinaryOperatorToken(int token) { return token == AND || token == OR || token == IMP; }

// Tokens that can start a Formula, and equally what may follow "~" or a modal operator.
bool startsOperand(int token) {
    return token == LROUND || token == VALUE || token == IDENTIFIER || token == NOT ||
           token == BOX || token == DIAMOND;
}

// Below these a complete Formula stands on its own, so an equivalence may start here.
bool beginsFormula(Symbol symbol) {
    return symbol == START || symbol == OPEN || symbol == BINARY_OPERATOR ||
           symbol == IMPLICATION;
}

void flipNegation(Term* node) { node->negated = !node->negated; }

class Parser {
  public:
    Parser()
        : stackLimited(ProblemReading::current().parserLimit),
          spans(ProblemReading::current().spans) {
        stack.reserve(initialDepth);
    }

    int parse() {
        stack.push_back(Entry{START, {}, 0, 0});
        int lookahead = nextToken();
        for (;;) {
            if (lookahead == SCANNER_HALTED)
                return 3;
            Step step = reduce(lookahead);
            if (step == Step::Continue)
                step = shift(lookahead);
            switch (step) {
            case Step::Continue:
                lookahead = nextToken();
                if (lookahead == SCANNER_HALTED)
                    return 3;
                break;
            case Step::Accept:
                return 0;
            case Step::SyntaxError:
                if (lookahead == IDENTIFIER)
                    std::free(yylval.text); // the offending token is never built
                yyerror("syntax error");
                return 1;
            case Step::Exhausted:
                yyerror("memory exhausted");
                return 2;
            }
        }
    }

  private:
    std::vector<Entry> stack;
    const bool stackLimited;
    SourceSpans* const spans; // null: no spans are noted

    static int nextToken() {
        int token = yylex();
        return token <= 0 ? endOfInput : token;
    }

    Symbol below(std::size_t depth) const { return stack[stack.size() - 1 - depth].symbol; }
    YYSTYPE& valueAt(std::size_t depth) { return stack[stack.size() - 1 - depth].value; }

    // Replaces the top `count` entries by one symbol, read from the text they were read from.
    void combine(std::size_t count, Symbol symbol, YYSTYPE value) {
        Entry& first = stack[stack.size() - count];
        first = Entry{symbol, value, first.begin, stack.back().end}; // in place: no growth
        stack.resize(stack.size() - count + 1);
    }
    void combine(std::size_t count, Symbol symbol, Term* node) {
        YYSTYPE value;
        value.term = node;
        combine(count, symbol, value);
        if (spans != nullptr)
            spans->note(node, stack.back().begin, stack.back().end);
    }

    // Applies every reduction the top of the stack allows before `lookahead` is judged.
    // Reaching the start with a complete formula attaches the root.
    Step reduce(int lookahead) {
        for (;;) {
            switch (below(0)) {
            case VARIABLE:
                if (below(1) == EQUIVALENCE) {
                    reduceEquivalence();
                } else if (lookahead == IFF && beginsFormula(below(1))) {
                    return Step::Continue;
                } else {
                    stack.back().symbol = UNARY_FORMULA;
                }
                break;
            case UNARY_FORMULA:
            case MODAL_FORMULA:
                reduceOperand();
                break;
            case CLOSE:
                reduceParentheses();
                break;
            case FORMULA:
                if (below(1) == BINARY_OPERATOR) {
                    if (isBinaryOperatorToken(lookahead))
                        return Step::Continue;
                    Term* right = valueAt(0).term;
                    operator_t op = valueAt(1).op;
                    Term* left = valueAt(2).term;
                    combine(3, FORMULA, new BooleanOperation(left, right, op));
                } else if (below(1) == IMPLICATION) {
                    if (lookahead == AND || lookahead == OR)
                        return Step::Continue;
                    Term* right = valueAt(0).term;
                    Term* left = valueAt(2).term;
                    flipNegation(left);
                    combine(3, FORMULA, new BooleanOperation(left, right, O_OR));
                } else if (below(1) == START) {
                    if (isBinaryOperatorToken(lookahead))
                        return Step::Continue;
                    Formula::instance->setRoot(valueAt(0).term);
                    return lookahead == endOfInput ? Step::Accept : Step::SyntaxError;
                } else {
                    return Step::Continue;
                }
                break;
            default:
                return Step::Continue;
            }
        }
    }

    // PropositionalVariable IFF PropositionalVariable: (~P | Q) & (~Q | P), with copies of
    // P and Q for the second occurrences.
    void reduceEquivalence() {
        auto* right = static_cast<PropositionalVariable*>(valueAt(0).term);
        auto* left = static_cast<PropositionalVariable*>(valueAt(2).term);
        auto* leftCopy = new PropositionalVariable(*left);
        auto* rightCopy = new PropositionalVariable(*right);
        flipNegation(leftCopy);
        flipNegation(rightCopy);
        auto* forward = new BooleanOperation(leftCopy, right, O_OR);
        auto* backward = new BooleanOperation(rightCopy, left, O_OR);
        combine(3, FORMULA, new BooleanOperation(forward, backward, O_AND));
    }

    // A UnaryFormula or ModalFormula on top: under "~" or a modal operator it becomes part of
    // that operator's formula, elsewhere it is a Formula.
    void reduceOperand() {
        Term* node = valueAt(0).term;
        if (below(1) == UNARY_OPERATOR) {
            flipNegation(node);
            combine(2, UNARY_FORMULA, node);
        } else if (below(1) == MODAL_OPERATOR) {
            operator_t op = valueAt(1).op;
            combine(2, MODAL_FORMULA, new ModalOperation(node, op));
        } else {
            stack.back().symbol = FORMULA;
        }
    }

    // LROUND Formula RROUND, possibly right after "~" or a modal operator.
    void reduceParentheses() {
        Term* inner = valueAt(1).term;
        if (below(3) == MODAL_OPERATOR) {
            operator_t op = valueAt(3).op;
            combine(4, MODAL_FORMULA, new ModalOperation(inner, op));
        } else if (below(3) == UNARY_OPERATOR) {
            flipNegation(inner);
            combine(4, UNARY_FORMULA, inner);
        } else {
            combine(3, FORMULA, inner);
        }
    }

    // Shifts `lookahead` if the top of the stack can take it.
    Step shift(int lookahead) {
        switch (below(0)) {
        case START:
        case OPEN:
        case BINARY_OPERATOR:
        case IMPLICATION:
        case UNARY_OPERATOR:
        case MODAL_OPERATOR:
            if (below(0) == START && lookahead == endOfInput)
                return Step::Accept; // an empty input: no root
            if (!startsOperand(lookahead))
                return Step::SyntaxError;
            return push(lookahead);
        case EQUIVALENCE:
            return lookahead == IDENTIFIER ? push(lookahead) : Step::SyntaxError;
        case VARIABLE:
            return push(lookahead); // reduce() stops on a variable only before IFF
        case FORMULA:
            if (isBinaryOperatorToken(lookahead) || (lookahead == RROUND && below(1) == OPEN))
                return push(lookahead);
            return Step::SyntaxError;
        default:
            return Step::SyntaxError;
        }
    }

    Step push(int token) {
        if (stackLimited && stack.size() + 1 >= maximalDepth) {
            if (token == IDENTIFIER)
                std::free(yylval.text);
            return Step::Exhausted;
        }
        YYSTYPE value{};
        Symbol symbol = OPEN;
        switch (token) {
        case LROUND:
            symbol = OPEN;
            break;
        case RROUND:
            symbol = CLOSE;
            break;
        case IFF:
            symbol = EQUIVALENCE;
            break;
        case IMP:
            symbol = IMPLICATION;
            break;
        case AND:
        case OR:
            symbol = BINARY_OPERATOR;
            value.op = token == AND ? O_AND : O_OR;
            break;
        case BOX:
        case DIAMOND:
            symbol = MODAL_OPERATOR;
            value.op = token == BOX ? O_BOX : O_DIAMOND;
            break;
        case NOT:
            symbol = UNARY_OPERATOR;
            value.op = O_NOT;
            break;
        case VALUE:
            symbol = UNARY_FORMULA;
            value.term = new BooleanConstant(yylval.value);
            break;
        case IDENTIFIER:
            symbol = VARIABLE;
            value.term = new PropositionalVariable(yylval.text);
            std::free(yylval.text);
            break;
        }
        const ScannerPlace& place = lastMatchPlace();
        stack.push_back(Entry{symbol, value, place.offset, place.offset + place.length});
        if (spans != nullptr && (symbol == UNARY_FORMULA || symbol == VARIABLE))
            spans->note(value.term, place.offset, place.offset + place.length);
        return Step::Continue;
    }
};

} // namespace

int yyparse() {
    Parser parser;
    return parser.parse();
}

void yyerror(const char* message) {
    if (yytext[0] != '\0')
        ProblemReading::current().message("c PARSER: %s near token '%s'\nc\n", message, yytext);
    else
        ProblemReading::current().message("c PARSER: %s\nc\n", message);
}
