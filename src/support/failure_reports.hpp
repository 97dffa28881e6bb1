#pragma once
// Failure reports on standard error, their message texts, and the abnormal end.

#include <cstdint>
#include <string_view>

#include "support/error_numbers.hpp"

namespace zentob::support {

// Routine names shown in reports are 8 characters, blank-padded.
using NameField = std::string_view;
inline constexpr NameField dialogueNameField = "ZENTOB  ";

// What a routine that can raise a routine error records on entry: who called it
// and where. An empty link (no caller name) ends the chain.
struct CallerLink {
    NameField callerName;
    std::uint32_t callPosition = 0;  // offset of the call within the caller, shown as 5 hex digits
};

// A console statement of the dialogue failed.
[[noreturn]] void reportStatementFailure(ErrorNumber errorNumber, std::uint16_t statementLine);

// A failure outside any statement: start-up and the normal end.
[[noreturn]] void reportFailure(ErrorNumber errorNumber);

// A mathematical routine met an argument outside its domain. Returns, unless the
// message file cannot be read.
void reportRoutineError(ErrorNumber errorNumber, NameField routineName, const CallerLink& link);

// Pays the owed line end and ends the process.
[[noreturn]] void terminateProgram(int exitCode);

}  // namespace zentob::support
