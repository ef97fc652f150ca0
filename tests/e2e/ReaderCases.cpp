// What the program prints for solutions the reader rejects, and for the ways a model can be
// written that the reader must take exactly as they stand.
#include "ProgramCase.h"

namespace {

using namespace std::string_literals;

// Each row pairs a formula with the bytes given on standard input and the output, error text and
// status expected, and one parameterised test runs them all. The strings and small builders here
// supply the texts that rows share. An answer without a satisfiable status line gets this first
// message even if it holds model lines; the same lines verify once the status follows them.
const std::string notKripke = "ERROR: solution not in Kripke-CNF.\n";
// No failed read is reported after this claim: the row whose input fails right behind it still
// expects this text with status 0.
const std::string unsatisfiable = "ERROR: UNSATISFIABLE formulae are not checkable yet.\n\n";
// Expected when the header has fewer than two numbers, a zero in either place or a negative world
// count. It also wins over a claim of unsatisfiability that comes later.
const std::string noModel = "UNKNOWN: No model was provided.\n\n";
// Goes with status 6 and an empty standard output, even when whole lines were read before the
// failure.
const std::string readFailed = "modalcheck: cannot read the solution: Input/output error\n";

// The words run together in the expected message, so no space may be added: falseAt("p1", 0) gives
// "p1is not in w_0but its negation is !".
std::string falseAt(const std::string& literal, unsigned world) {
    return "ERROR: model is incorrect\n" + literal + "is not in w_" + std::to_string(world) +
           "but its negation is !\n\n";
}
std::string unknownAt(const std::string& literal, unsigned world) {
    return "UNKNOWN: " + literal + "is not in w_" + std::to_string(world) +
           "(nor its negation) \n\n";
}

// For 3 literals this gives "v 1 2 3 0". The row with 300000 gets one line of 1988899 bytes, and
// its formula needs the first and the last literal, so a cut line would not verify.
std::string longValuationLine(std::size_t literals) {
    std::string line = "v";
    for (std::size_t v = 1; v <= literals; ++v)
        line += " " + std::to_string(v);
    return line + " 0\n";
}

// Many rows pick values so that a different reading would change the verdict. Edge ends lose their
// first character, so 10 and 11 mean worlds 0 and 1. After the edge w1 w1, a line with only w0
// keeps target 1, but a blank after w0 makes an empty token that reads as 0. Valuation lines go by
// position: with 3 worlds the third is spent on w_2 even if it looks like an edge. An end of -1
// wraps to 4294967295.
std::vector<ProgramCase> readerCases() {
    // The s suffix keeps the bytes after an embedded NUL, and "\0" "5" is written in two pieces
    // because "\05" would be a single octal escape.
    return {
        {"empty_input", "p1", text(""), notKripke, "", 0},
        {"model_without_status_line", "p1", text("v 1 1\nv 1 0\n"), notKripke, "", 0},
        {"only_status_line_constant", "true", text("s SATISFIABLE\n"), "OK 0\n", "", 0},
        {"only_status_line_variable", "p1", text("s SATISFIABLE\n"),
         "UNKNOWN: w_0 is not a world of the model...\n\n", "", 0},
        {"unsatisfiable", "p1", text("s UNSATISFIABLE\n"), unsatisfiable, "", 0},
        {"unsatisfiable_after_the_model", "p1", text("s SATISFIABLE\nv 1 1\nv 1 0\nx s UNSATISFIABLE\n"),
         unsatisfiable, "", 0},
        {"unsatisfiable_in_comment_ignored", "p1", text("c s UNSATISFIABLE\ns SATISFIABLE\nv 1 1\nv 1 0\n"),
         "OK 1\n", "", 0},
        {"status_line_last", "p1", text("v 1 1\nv 1 0\ns SATISFIABLE\n"), "OK 1\n", "", 0},
        {"status_after_other_text", "p1", text("solver says s SATISFIABLE\nv 1 1\nv 1 0\n"), "OK 1\n",
         "", 0},
        {"header_zero_variables", "p1", text("v 0 1\ns SATISFIABLE\n"), noModel, "", 0},
        {"header_zero_worlds", "p1", model("v 1 0\n"), noModel, "", 0},
        {"header_one_number", "p1", model("v 3\n"), noModel, "", 0},
        {"header_no_token", "p1", model("v"), noModel, "", 0},
        {"header_negative_worlds", "p1", model("v 2 -1\n"), noModel, "", 0},
        {"header_extra_numbers_ignored", "p1", model("v 1 2 7 8 9 10 11 12\nv 1 0\n"), "OK 2\n", "",
         0},
        {"no_model_before_unsatisfiable", "p1", text("v 0 0\ns UNSATISFIABLE\n"), noModel, "", 0},
        {"terminating_zero_ignored", "p1 & ~p2", model("v 2 1\nv 1 -2 0\n"), "OK 1\n", "", 0},
        {"later_literal_wins", "p1", model("v 1 1\nv 1 -1 0\n"), falseAt("p1", 0), "", 0},
        {"literal_grows_valuation", "p4 | p5", model("v 3 2\nv -5 0\nv 0\n"),
         "UNKNOWN: At least one part of an OR is wrong in w_0 and the rest is UNKNOWN...\n\n", "",
         0},
        {"missing_valuation_line", "<r1> p1", model("v 1 2\nv 0\n"),
         "UNKNOWN: No World accessible by w_0 contains what we want...\n\n", "", 0},
        {"world_without_valuation_line", "[r1] p1", model("v 1 2\nv 0\n"), "OK 2\n", "", 0},
        {"edge_tokens_lose_first_character", "<r1> p1", model("v 1 2\nv 0\nv 1 0\nv r w0 w1\n"),
         "OK 2\n", "", 0},
        {"bare_edge_numbers_lose_first_digit", "<r1> p1", model("v 1 2\nv 0\nv 1 0\nv r 10 11\n"),
         "OK 2\n", "", 0},
        {"blank_before_line_feed_is_a_token", "<r1> p1",
         model("v 1 2\nv 1 0\nv -1 0\nv r w1 w1\nv r w0 \n"), "OK 2\n", "", 0},
        {"missing_target_keeps_previous", "<r1> p1",
         model("v 1 2\nv -1 0\nv 1 0\nv r w1 w1\nv r w0\n"), "OK 2\n", "", 0},
        {"bare_v_repeats_previous_edge", "[r1] p1", model("v 1 1\nv -1 0\nv\n"), falseAt("p1", 0),
         "", 0},
        {"tab_joins_literals", "p2", model("v 2 1\nv 1\t2 0\n"), unknownAt("p2", 0), "", 0},
        {"crlf_line_ends", "<r1> p1", text("s SATISFIABLE\r\nv 1 2\r\nv -1 0\r\nv 1 0\r\nv r w0 w1\r\n"),
         "OK 2\n", "", 0},
        {"nul_byte_ends_a_number", "p1 & p2", model("v 2 1\nv 1 2\0" "5 0\n"s), "OK 1\n", "", 0},
        {"nul_byte_in_status_line", "p1", text("s SATISFIABLE\0\nv 1 1\nv 1 0\n"s), "OK 1\n", "", 0},
        {"long_valuation_line_read_whole", "p300000 & p1", model("v 300000 1\n" + longValuationLine(300000)),
         "OK 1\n", "", 0},
        {"literal_2147483647", "p2147483647", model("v 1 1\nv 2147483647 0\n"), "OK 1\n", "", 0},
        {"numbers_beyond_64_bits_clamp", "~p2147483647",
         model("v 99999999999999999999999 1\nv -99999999999999999999999 0\n"), "OK 1\n", "", 0},
        {"huge_declared_world_count", "p1 & ~p2", model("v 2 2000000000\nv 1 -2 0\nv 0\nv 2 0\n"),
         "OK 2000000000\n", "", 0},
        {"edge_lines_after_every_world", "<r1> p1",
         model("v 1 3\nv 0\nv 1 0\nv r w0 w1\nv r w0 w2\n"),
         "UNKNOWN: No World accessible by w_0 contains what we want...\n\n", "", 0},
        {"edge_to_world_outside_model", "[r1] p1", model("v 1 2\nv 0\nv 1 0\nv r w0 w5\n"),
         "UNKNOWN: w_5 is not a world of the model...\n\n", "", 0},
        {"negative_edge_end", "[r1] p1", model("v 1 2\nv 0\nv 1 0\nv r w0 w-1\n"),
         "UNKNOWN: w_4294967295 is not a world of the model...\n\n", "", 0},
        {"edge_from_world_outside_model", "[r1] p1", model("v 1 1\nv 0\nv r w7 w0\n"), "OK 1\n", "",
         0},
        // A read that fails ends the run, whatever the part read so far would give.
        {"read_fails_at_once", "p1", failingAfter(""), "", readFailed, 6},
        {"read_fails_part_way", "p1", failingAfter("s SATISFIABLE\nv 1 2\nv 1 0\n"), "", readFailed,
         6},
        {"read_fails_in_a_line", "p1", failingAfter("s SATISFIABLE\nv 1 1\nv 1 0\nv r w0 w"), "",
         readFailed, 6},
        {"read_fails_after_an_unsatisfiable_claim", "p1", failingAfter("s UNSATISFIABLE\n"),
         unsatisfiable, "", 0},
        {"read_fails_in_a_long_answer", "p1",
         failingAfter("s SATISFIABLE\nv 1 300000\n" + repeat("v 1 0\n", 300000)), "", readFailed,
         6},
        {"directory_on_standard_input", "p1", Stdin{Stdin::File, sourcePath("examples")}, "",
         "modalcheck: cannot read the solution: Is a directory\n", 6},
    };
}

// gtest needs the names from caseName to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reader, ProgramCaseTest, testing::ValuesIn(readerCases()), caseName);

} // namespace
