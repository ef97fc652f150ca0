// What the program prints for problem files the scanner rejects, warns about or must cut
// exactly; every row ends the run as a user would see it.
#include "ProgramCase.h"

namespace {

using namespace std::string_literals;

// One variable, one world, and p1 true in it: a problem the scanner reduces to plain p1 holds, so
// a different outcome in a row comes from its problem text and not from the answer.
const Stdin p1True = model("v 1 1\nv 1 0\n");
// The number matches the world count in the answer's header, 1 for p1True; the last row declares
// two worlds and so expects OK 2.
const std::string ok1 = "OK 1\n";
// Left open at the quote: a row appends the refused character, the closing quote and a line feed.
// A single byte is reported, so the two-byte character \xc3\xa9 shows as \xc3 alone.
const std::string rejected = "LEXER: unrecognized token '";
const std::string tooLarge = "token too large, exceeds YYLMAX\n";
// Flex cannot enlarge the buffer of a scanner that uses REJECT, so a token still unfinished when
// the buffer is full ends the run. A hash and 16381 letters, 16382 bytes, are still rejected in
// the normal way; one more letter overflows.
const std::string overflow =
    "input buffer overflow, can't enlarge buffer because scanner uses REJECT\n";

std::vector<ProgramCase> scannerCases() {
    // The length rows sit on both sides of a limit and count the whole token: a hash, 8189 letters
    // and the line feed make 8191 bytes and pass, one letter more makes 8192 and is fatal. Rows
    // with a NUL byte need the s suffix, since a plain literal would end at that byte when
    // converted to a string.
    return {
        {"letter_q_rejected", "p1 & q1", p1True, rejected + "q'\n", "", 255},
        {"bare_p_rejected", "p", p1True, rejected + "p'\n", "", 255},
        {"upper_case_rejected", "P1", p1True, rejected + "P'\n", "", 255},
        {"box_without_number", "[r] p1", p1True, rejected + "['\n", "", 255},
        {"blank_inside_box", "[ r1] p1", p1True, rejected + "['\n", "", 255},
        {"blank_before_bracket", "[r1 ] p1", p1True, rejected + "['\n", "", 255},
        {"incomplete_equivalence", "<-p1", p1True, rejected + "<'\n", "", 255},
        {"lone_minus", "p1 - p1", p1True, rejected + "-'\n", "", 255},
        {"double_arrow", "p1 => p1", p1True, rejected + "='\n", "", 255},
        {"form_feed", "p1\f& p1", p1True, rejected + "\f'\n", "", 255},
        {"vertical_tab", "p1\v", p1True, rejected + "\v'\n", "", 255},
        {"byte_above_127", "p1 & \xc3\xa9", p1True, rejected + "\xc3'\n", "", 255},
        {"nul_byte_shows_empty", "p1 \0 & p1"s, p1True, rejected + "'\n", "", 255},
        {"nul_byte_in_comment", "# a\0b\np1"s, p1True, ok1, "", 0},
        {"comment_without_line_feed", "p1 & # note", p1True, rejected + "#'\n", "", 255},
        {"comment_with_line_feed", "p1 # note\n", p1True, ok1, "", 0},
        {"keywords_need_no_blank", "beginp1end", p1True, ok1, "", 0},
        {"begin_closed_by_paren", "begin p1 )", p1True, ok1, "", 0},
        {"crlf_line_ends", "begin\r\np1\r\nend\r\n", p1True, ok1, "", 0},
        {"tab_between_apostrophes_warns", "p1 '\t' & p1", p1True,
         "LEXER: warning: ''\t''\n" + ok1, "", 0},
        {"warning_kept_before_rejection", "'\t' x", p1True,
         "LEXER: warning: ''\t''\n" + rejected + "x'\n", "", 255},
        {"spaces_8191_skipped", repeat(" ", 8191) + "p1", p1True, ok1, "", 0},
        {"unfinished_comment_16382_rejected", "#" + repeat("x", 16381), p1True, rejected + "#'\n",
         "", 255},
        {"unfinished_comment_16383_overflows", "#" + repeat("x", 16382), p1True, "", overflow, 2},
        {"unfinished_comment_16384_overflows", "#" + repeat("x", 16383), p1True, "", overflow, 2},
        {"unfinished_box_16383_overflows", "[r" + repeat("1", 16381), p1True, "", overflow, 2},
        {"unfinished_diamond_16383_overflows", "<r" + repeat("1", 16381), p1True, "", overflow, 2},
        {"spaces_8192_fatal", repeat(" ", 8192) + "p1", p1True, "", tooLarge, 2},
        {"blank_lines_8192_fatal", repeat("\n", 8192) + "p1", p1True, "", tooLarge, 2},
        {"comment_8191_accepted", "#" + repeat("x", 8189) + "\np1", p1True, ok1, "", 0},
        {"comment_8192_fatal", "#" + repeat("x", 8190) + "\np1", p1True, "", tooLarge, 2},
        {"identifier_8192_fatal", "p" + repeat("1", 8191), p1True, "", tooLarge, 2},
        {"warning_kept_before_fatal", "'\t'" + repeat(" ", 9000), p1True,
         "LEXER: warning: ''\t''\n", tooLarge, 2},
        {"only_comments_and_blanks", "# nothing\n \t\r\n", p1True, "UNKNOWN: \n\n", "", 0},
        {"relation_number_dropped", "[r27] <r3> p1", model("v 1 2\nv 0\nv 1 0\nv r w0 w1\nv r w1 w1\n"),
         "OK 2\n", "", 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Scanner, ProgramCaseTest, testing::ValuesIn(scannerCases()), caseName);

} // namespace
