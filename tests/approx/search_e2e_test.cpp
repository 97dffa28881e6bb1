// Whole searches as the user sees them, byte for byte.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "dialogue/screen_texts.hpp"
#include "harness/process_runner.hpp"
#include "support/error_numbers.hpp"

namespace zentob::testing {
namespace {

// The table rows of one search: the text between the header and the closing blank line.
std::vector<std::string> tableRows(const std::string& out) {
    std::vector<std::string> rows;
    // Only the first header is looked up, so output holding several searches yields the rows of
    // the first. Without a header the result is empty, just like a table with no rows.
    const std::size_t headerAt = out.find(tableHeader);
    if (headerAt == std::string::npos) return rows;
    std::size_t at = headerAt + tableHeader.size();
    // Each line end comes before its row, so `at` rests on the line end that closes the text read
    // so far, starting with the header's.
    while (out.compare(at, 2, "\r\n") == 0) {
        const std::size_t next = out.find("\r\n", at + 2);
        const std::string line = out.substr(at + 2, next - at - 2);
        // A whole row is 75 characters: integer fields of 11 and 12, then two real fields of 26
        // each. The closing blank line ends the loop, and so does a row split over two records.
        if (line.empty() || line[0] != ' ' || line.size() != 75) break;
        rows.push_back(line);
        at = next;
    }
    return rows;
}

// The input holds the user's replies in order, each with its line end: "3, 4, 0" picks choice 3,
// gives operand 4 and leaves at the second menu.
ProcessResult session(const std::string& input, std::vector<std::string> arguments = {}) {
    ProcessSpec spec;
    spec.input = input;
    spec.arguments = std::move(arguments);
    return runZentob(spec);
}

TEST(Search, SquareRootOfFourIsOneExactRow) {
    const ProcessResult result = session("3\r\n4\r\n0\r\n");
    // The first fraction, 2/1, already equals the root, so the search stops after one row. A zero
    // error is still written in exponent form.
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + tableHeader +
                              "\r\n          2           1       2.00000000000000000   0.00000000000000000E-01" +
                              tableEnd + menuAndPrompt + owedLineEnd);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
}

TEST(Search, PiWritesItsWellKnownRows) {
    const ProcessResult result = session("1\r\n1\r\n0\r\n");
    const std::vector<std::string> rows = tableRows(result.out);
    // An assertion that stops the test, since the fixed indexes below reach up to 181.
    ASSERT_EQ(rows.size(), 182u);
    // The last field is ratio minus target: 13/4 - pi gives +0.108. Errors below 0.1 in magnitude
    // switch to exponent form, as 16/5 shows.
    const std::vector<std::string> firstFive = {
        "          3           1       3.00000000000000000      -0.14159265358979312",
        "         13           4       3.25000000000000000       0.10840734641020688",
        "         16           5       3.20000000000000018   5.84073464102068812E-02",
        "         19           6       3.16666666666666652   2.50740130768735518E-02",
        "         22           7       3.14285714285714279   1.26448926734974124E-03"};
    for (std::size_t i = 0; i < firstFive.size(); ++i) EXPECT_EQ(rows[i], firstFive[i]);
    // The first 23 characters are the numerator and denominator fields.
    EXPECT_EQ(rows[5].substr(0, 23), "        179          57");
    EXPECT_EQ(rows[6].substr(0, 23), "        201          64");
    EXPECT_EQ(rows[7].substr(0, 23), "        223          71");
    EXPECT_EQ(rows[179].substr(0, 23), "  571845701   182024140");
    EXPECT_EQ(rows[180].substr(0, 23), "  817696623   260280919");
    // An error near 1.5E-18 is far below the spacing of doubles around 3, about 4.4E-16, so the
    // subtraction must keep more precision than a double.
    EXPECT_EQ(rows[181], " 1881244168   598818617       3.14159265358979312   1.51788304147970621E-18");
    // After the closing blank line the whole menu comes back.
    EXPECT_EQ(result.out.substr(result.out.size() - menuAndPrompt.size() - tableEnd.size() - owedLineEnd.size()),
              tableEnd + menuAndPrompt + owedLineEnd);
    EXPECT_EQ(result.exitCode, 0);
}

TEST(Search, LongAndShortTables) {
    struct Case {
        const char* input;
        std::size_t rows;
        const char* lastFraction;
    };
    // A null last fraction means that only the row count is checked.
    for (const Case& c : {Case{"3\r\n2\r\n0\r\n", 36, "  549964829   388883860"},
                          Case{"1\r\n9\r\n0\r\n", 25, nullptr},
                          Case{"1\r\n-9\r\n0\r\n", 14929, "      29255   872065201"}}) {
        const ProcessResult result = session(c.input);
        const std::vector<std::string> rows = tableRows(result.out);
        ASSERT_EQ(rows.size(), c.rows) << c.input;
        if (c.lastFraction != nullptr) {
            EXPECT_EQ(rows.back().substr(0, 23), c.lastFraction) << c.input;
        }
        EXPECT_EQ(result.exitCode, 0);
    }
}

TEST(Search, TargetsBeyondTheFractionsEndWithAnEmptyTableAndTheMenu) {
    // 19 and 22 are the first exponents whose powers of pi and e, about 2.79E9 and 3.58E9, exceed
    // 2147483647, the largest 32-bit integer.
    for (const char* input : {"1\r\n19\r\n0\r\n", "2\r\n22\r\n0\r\n", "1\r\n99\r\n0\r\n"}) {
        const ProcessResult result = session(input);
        EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + tableHeader + tableEnd + menuAndPrompt + owedLineEnd)
            << input;
        EXPECT_EQ(result.exitCode, 0) << input;
    }
}

TEST(Search, ShortRecordLengthSplitsEveryRowBeforeItsErrorField) {
    // 75 is still too short for a 75-character row; 76 is the first length that keeps it whole. A
    // split leaves 49 characters on the first line, and the error field loses one of its leading
    // blanks.
    for (const char* option : {"/R58", "/R60", "/R75"}) {
        const ProcessResult result = session("3\r\n4\r\n0\r\n", {option});
        EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + tableHeader +
                                  "\r\n          2           1       2.00000000000000000" +
                                  "\r\n  0.00000000000000000E-01" + tableEnd + menuAndPrompt + owedLineEnd)
            << option;
    }
    const ProcessResult whole = session("3\r\n4\r\n0\r\n", {"/R76"});
    // A split row would count as none here, because its first line is not 75 characters long.
    EXPECT_EQ(tableRows(whole.out).size(), 1u);
}

TEST(Search, RecordLengthsTooShortForTheMenuOrTheHeader) {
    ProcessResult result = session("0\r\n", {"/R42"});
    EXPECT_EQ(result.out, owedLineEnd);
    EXPECT_EQ(result.err, statementFailure(menuTitleLine, support::errorRecordTooLong));
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
    // 57 is one less than the shortest length that lets the header through above. The input needs
    // no closing 0, as the failure ends the session.
    result = session("3\r\n4\r\n", {"/R57"});
    // The menu and operand prompt still fit, and one line end goes out before the header fails.
    EXPECT_EQ(result.out, menuAndPrompt + operandPrompt + "\r\n" + owedLineEnd);
    EXPECT_EQ(result.err, statementFailure(headerLine, support::errorRecordTooLong));
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

}  // namespace
}  // namespace zentob::testing
