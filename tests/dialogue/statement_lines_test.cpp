// The numbers by which reports name the dialogue's statements are what a user
// reads in "Error at line 15 in ZENTOB"; each statement keeps its number. The
// other tests take the numbers from statement_lines.hpp, so that a report and
// its expectation cannot drift apart; here they are held to the numbers shown.
#include "dialogue/statement_lines.hpp"

#include <gtest/gtest.h>

namespace zentob::dialogue {
namespace {

TEST(StatementLines, EachStatementKeepsTheNumberItsReportsShow) {
    const struct {
        StatementLine name;
        int number;
    } table[] = {
        {menuTitleLine, 10},        {menuPiLine, 11},     {menuELine, 12},         {menuSquareRootLine, 13},
        {choicePromptLine, 14},     {choiceReadLine, 15}, {operandPromptLine, 17}, {operandReadLine, 18},
        {blankBeforeTableLine, 44}, {headerLine, 45},     {tableRowLine, 57},      {blankAfterTableLine, 80},
    };
    for (const auto& statement : table) EXPECT_EQ(statement.name, statement.number);
}

}  // namespace
}  // namespace zentob::dialogue
