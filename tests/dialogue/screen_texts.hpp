#pragma once
// The bytes the dialogue writes, as a user's terminal or a redirected file receives them.

#include <string>

#include "dialogue/statement_lines.hpp"

namespace zentob::testing {

inline const std::string menu =
    "\r\nRational fraction approximations: Choices:"
    "\r\n   1. Pi to some integer power < 10"
    "\r\n   2. e  to some integer power <10"
    "\r\n   3. Square root of an integer <100";
inline const std::string choicePrompt = "\r\nChoose by number (0 for exit): ";
inline const std::string menuAndPrompt = menu + choicePrompt;
inline const std::string operandPrompt = "What integer? ";
inline const std::string owedLineEnd = "\r\n";
inline const std::string tableHeader = "\r\n\r\n  Numerator Denominator       Ratio                 Error";
inline const std::string tableEnd = "\r\n";

// The dialogue's statements that a report names by line, by the program's own
// numbers (statement_lines_test.cpp holds them to the numbers a report shows).
using dialogue::StatementLine;
using enum dialogue::StatementLine;

inline std::string statementFailure(int statementLine, int errorNumber) {
    return "\r\nError at line " + std::to_string(statementLine) + " in ZENTOB    Error number " +
           std::to_string(errorNumber) + "\r\n";
}

inline std::string failureInDialogue(int errorNumber) {
    return "\r\nError in ZENTOB    Error number " + std::to_string(errorNumber) + "\r\n";
}

}  // namespace zentob::testing
