#pragma once
// Every error number the program can report, and the exit codes of its ends.
// The message file carries a text for each number; nowhere else in the program
// are they spelled out (the tests pin each, tests/support/reportable_error_numbers.hpp).

#include <cstdint>

namespace zentob::support {

using ErrorNumber = std::int16_t;

inline constexpr ErrorNumber errorEndOfInput = -1;                 // the input ended before a record
inline constexpr ErrorNumber errorNegativeSquareRoot = 1025;       // the square root of a negative number
inline constexpr ErrorNumber errorRecordTooLong = 2504;            // a field ends beyond the record length
inline constexpr ErrorNumber errorCharacterNotAllowed = 2514;      // a character an integer field cannot hold
inline constexpr ErrorNumber errorSignInLastColumn = 2530;         // a sign in an integer field's last column
inline constexpr ErrorNumber errorInputEndsInsideLine = 3023;      // the input ends without a CR LF
inline constexpr ErrorNumber errorLineTooLong = 3024;              // an input line longer than the record length
inline constexpr ErrorNumber errorLineAdvanceNotWritten = 3032;    // an output record's CR LF
inline constexpr ErrorNumber errorTextNotWritten = 3033;           // an output record's text
inline constexpr ErrorNumber errorBadRecordLength = 3070;          // /R with zero or too many digits
inline constexpr ErrorNumber errorRecordBufferNotAllocated = 3071; // no memory for the record buffer
inline constexpr ErrorNumber errorLineEndNotWritten = 3076;        // the owed CR LF at the normal end
inline constexpr ErrorNumber errorReadFailed = 3087;               // standard input could not be read
inline constexpr ErrorNumber errorRecordLengthTooLarge = 3088;     // /R above the largest record length

inline constexpr int exitNormalEnd = 0;
inline constexpr int exitFailureReport = 255;
inline constexpr int exitBreak = 254;
inline constexpr int exitMessageFileUnreadable = 252;

}  // namespace zentob::support
