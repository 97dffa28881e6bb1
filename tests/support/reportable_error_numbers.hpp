#pragma once
// Every error number the program can report, with the number it is known by:
// users, scripts and the message file know the failures by these numbers, so
// the tests hold each name to its number and look each up in the shipped file.

#include <array>

#include "support/error_numbers.hpp"

namespace zentob::support {

struct ReportableErrorNumber {
    ErrorNumber name;
    int number;
};

inline constexpr std::array<ReportableErrorNumber, 14> reportableErrorNumbers{{
    {errorEndOfInput, -1},
    {errorNegativeSquareRoot, 1025},
    {errorRecordTooLong, 2504},
    {errorCharacterNotAllowed, 2514},
    {errorSignInLastColumn, 2530},
    {errorInputEndsInsideLine, 3023},
    {errorLineTooLong, 3024},
    {errorLineAdvanceNotWritten, 3032},
    {errorTextNotWritten, 3033},
    {errorBadRecordLength, 3070},
    {errorRecordBufferNotAllocated, 3071},
    {errorLineEndNotWritten, 3076},
    {errorReadFailed, 3087},
    {errorRecordLengthTooLarge, 3088},
}};

}  // namespace zentob::support
