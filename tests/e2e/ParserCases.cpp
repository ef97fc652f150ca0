// What the program prints for problem files with syntax errors, at the parser's stack limit,
// and for the groupings that decide a verdict.
#include "ProgramCase.h"

namespace {

// Follows an error that left no formula to check, as for "( p1": nothing stands between the blank
// after the colon and the two line feeds.
const std::string noRoot = "UNKNOWN: \n\n";

// The message for a token the grammar cannot take. Rows append what the run prints next: "p1 p2"
// expects the error near p2 and then "OK 1", the verdict on p1 alone.
std::string syntaxError(const std::string& token) {
    return "c PARSER: syntax error near token '" + token + "'\nc\n";
}
// Input that ends too early has no token to name, so the "near token" part is absent.
const std::string syntaxErrorAtEnd = "c PARSER: syntax error\nc\n";

// The token named is the one that no longer fits, which need not be the last: 5000 operands fail
// at the last operand, but inside parentheses the chain fails one symbol sooner, at "&".
std::string exhausted(const std::string& token) {
    return "c PARSER: memory exhausted near token '" + token + "'\nc\n";
}

// p1 true at the only world; with two variables, p2 as given.
const Stdin p1True = model("v 1 1\nv 1 0\n");
const Stdin p1p2True = model("v 2 1\nv 1 2 0\n");
// With all three false the grouping decides the verdict: "p1 -> p2 -> p3" is false when grouped to
// the left but would be true to the right, and "p1 -> p2 & p3" is true only if "&" is grouped
// first.
const Stdin allFalse = model("v 3 1\nv -1 -2 -3 0\n");

// "p1 & p1 & ... & pLAST" with `operands` operands.
std::string conjunction(std::size_t operands, const std::string& last) {
    // Needs at least one operand, since 0 - 1 wraps to a huge count. The last one is pasted as
    // text and may be compound: conjunction(3, "~p1") gives "p1 & p1 & ~p1".
    return repeat("p1 & ", operands - 1) + last;
}

// The limit rows agree on one count: 9998 pending symbols fit and one more is refused. Each open
// "&" holds two, itself and its left operand, so 4999 operands reach 4998 * 2 + 1 = 9997 and 5000
// reach 9999. 9996 opening parentheses, p1 and the first ")" make 9998. A box counts as one
// symbol, like "~". "->" groups to the left and is reduced as it goes, so a chain of 20000 stays
// flat.
std::vector<ProgramCase> parserCases() {
    return {
        {"two_operands_keep_first_as_root", "p1 p2", p1True, syntaxError("p2") + "OK 1\n", "",
         0},
        {"stray_close_keeps_root", "p1 )", p1True, syntaxError(")") + "OK 1\n", "", 0},
        {"unclosed_paren_no_root", "( p1", p1True, syntaxErrorAtEnd + noRoot, "", 0},
        {"dangling_and_no_root", "p1 &", p1True, syntaxErrorAtEnd + noRoot, "", 0},
        {"leading_and_no_root", "& p1", p1True, syntaxError("&") + noRoot, "", 0},
        {"chained_equivalence_keeps_first", "p1 <-> p2 <-> p3", p1p2True,
         syntaxError("<->") + "OK 1\n", "", 0},
        {"negated_equivalence_operand", "~ p1 <-> p2", p1p2True,
         syntaxError("<->") + "ERROR: model is incorrect\n~p1is not in w_0but its negation is !\n\n",
         "", 0},
        {"constant_equivalence_operand", "true <-> p1", p1True, syntaxError("<->") + "OK 1\n", "",
         0},
        {"parenthesised_equivalence_operand", "( p1 ) <-> p2", p1p2True,
         syntaxError("<->") + "OK 1\n", "", 0},
        {"equivalence_inside_conjunction", "p1 <-> p2 & p3", allFalse,
         "ERROR: model is incorrect\np3is not in w_0but its negation is !\n\n", "", 0},
        {"implications_group_left", "p1 -> p2 -> p3", allFalse,
         "ERROR: model is incorrect\np3is not in w_0but its negation is !\n\n", "", 0},
        {"implication_before_and_groups_right", "p1 -> p2 & p3", allFalse, "OK 1\n", "", 0},
        {"negation_binds_tightest", "~ p1 & p2", allFalse,
         "ERROR: model is incorrect\np2is not in w_0but its negation is !\n\n", "", 0},
        {"and_chain_4999_operands", conjunction(4999, "p1"), p1True, "OK 1\n", "", 0},
        {"and_chain_5000_operands", conjunction(5000, "p5000"), p1True,
         exhausted("p5000") + noRoot, "", 0},
        {"or_chain_5000_operands", repeat("p1 | ", 4999) + "p7", p1True,
         exhausted("p7") + noRoot, "", 0},
        {"parentheses_9996", repeat("(", 9996) + "p1" + repeat(")", 9996), p1True, "OK 1\n", "",
         0},
        {"parentheses_9997", repeat("(", 9997) + "p1" + repeat(")", 9997), p1True,
         exhausted(")") + noRoot, "", 0},
        {"begin_end_9997", repeat("begin ", 9997) + "p1" + repeat(" end", 9997), p1True,
         exhausted("end") + noRoot, "", 0},
        {"negations_9997", repeat("~", 9997) + "p1", model("v 1 1\nv -1 0\n"), "OK 1\n", "", 0},
        {"negations_9998", repeat("~", 9998) + "p1", p1True, exhausted("p1") + noRoot, "", 0},
        // Inside a chain of 4998 "&", every further pending symbol counts.
        {"chain_then_one_negation", conjunction(4999, "~p1"), p1True,
         "ERROR: model is incorrect\n~p1is not in w_0but its negation is !\n\n", "", 0},
        {"chain_then_two_negations", conjunction(4999, "~ ~ p1"), p1True,
         exhausted("p1") + noRoot, "", 0},
        {"chain_then_parenthesis", conjunction(4999, "( p1 )"), p1True,
         exhausted(")") + noRoot, "", 0},
        {"chain_then_parenthesised_negation", conjunction(4999, "( ~ p1 )"), p1True,
         exhausted("p1") + noRoot, "", 0},
        {"chain_then_box_over_parenthesis", conjunction(4999, "[r1] ( p1 )"), p1True,
         exhausted("p1") + noRoot, "", 0},
        {"chain_then_box", conjunction(4999, "[r1] p1"), p1True, "OK 1\n", "", 0},
        {"chain_then_box_box", conjunction(4999, "[r1] [r1] p1"), p1True,
         exhausted("p1") + noRoot, "", 0},
        {"chain_of_4999_in_parentheses", "( " + conjunction(4999, "p1") + " )", p1True,
         "OK 1\n", "", 0},
        {"chain_of_5000_in_parentheses", "( " + conjunction(5000, "p1") + " )", p1True,
         exhausted("&") + noRoot, "", 0},
        {"implication_chain_is_flat", repeat("p1 -> ", 20000) + "p1", p1True, "OK 1\n", "", 0},
        {"implications_after_4998_operands", conjunction(4998, "p1 -> p1 -> p1"), p1True,
         "OK 1\n", "", 0},
        {"implication_after_4999_operands", conjunction(4999, "p1 -> p1"), p1True,
         exhausted("p1") + noRoot, "", 0},
    };
}

// caseName turns each row's name into a test name, so names must be unique within the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Parser, ProgramCaseTest, testing::ValuesIn(parserCases()), caseName);

} // namespace
