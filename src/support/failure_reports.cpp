#include "support/failure_reports.hpp"

#include <cassert>
#include <cstddef>

#include "platform/console_handles.hpp"
#include "platform/process.hpp"
#include "support/line_end.hpp"
#include "support/message_file.hpp"
#include "support/message_file_path.hpp"

namespace zentob::support {

namespace {

// Report texts go straight to standard error, piece by piece; a failed write
// there cannot be reported anywhere, so it is ignored and the report goes on.
void writeError(std::string_view text) {
    platform::writeRequest(platform::OutputHandle::standardError, text.data(), text.size());
}

void writeUnsigned(std::uint32_t value) {
    char digits[10];
    std::size_t start = sizeof digits;
    do {
        digits[--start] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    writeError(std::string_view(digits + start, sizeof digits - start));
}

void writeSigned(std::int16_t value) {
    if (value < 0) writeError("-");
    writeUnsigned(value < 0 ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(value))
                            : static_cast<std::uint32_t>(value));
}

void writeCallPosition(std::uint32_t position) {
    assert(position <= 0xFFFFF);  // five hex digits
    constexpr char hexDigits[] = "0123456789ABCDEF";
    char text[5];
    for (int i = 4; i >= 0; --i) {
        text[i] = hexDigits[position & 0xFu];
        position >>= 4;
    }
    writeError(std::string_view(text, sizeof text));
}

// The message part shared by every report form.
void appendErrorMessage(ErrorNumber errorNumber) {
    char record[messageRecordSize];
    MessageLookupResult lookup = lookUpMessage(messageFilePath(), errorNumber, record);
    // An installed form's own copy stands in only for a default file that is absent.
    char fallback[fallbackPathCapacity];
    if (fallbackStandsIn(messageFilePathIsDefault(), lookup.outcome != MessageLookup::noFile) &&
        fallbackMessageFilePath(fallback)) {
        lookup = lookUpMessage(fallback, errorNumber, record);
    }
    switch (lookup.outcome) {
    case MessageLookup::noFile:
        writeError("\r\n");
        return;
    case MessageLookup::found:
        writeError("\r\n      ");
        writeError(lookup.text);
        writeError("\r\n");
        return;
    case MessageLookup::unreadable:
        writeError("\r\nError in reading error messages file\r\n");
        terminateProgram(exitMessageFileUnreadable);
    }
}

void writeCalledAtLines(const CallerLink& link) {
    // Only the dialogue calls the routines that report, and it has no caller,
    // so the chain is at most this one line.
    if (link.callerName.empty()) return;
    writeError("Called at ");
    writeError(link.callerName);
    writeError(" + 0x");
    writeCallPosition(link.callPosition);
    writeError("\r\n");
}

void writeErrorInLine(ErrorNumber errorNumber, NameField routineName) {
    writeError("\r\nError in ");
    writeError(routineName);
    writeError("  Error number ");
    writeSigned(errorNumber);
    appendErrorMessage(errorNumber);
}

}  // namespace

void reportStatementFailure(ErrorNumber errorNumber, std::uint16_t statementLine) {
    writeError("\r\nError at line ");
    writeUnsigned(statementLine);
    writeError(" in ");
    writeError(dialogueNameField);
    writeError("  Error number ");
    writeSigned(errorNumber);
    appendErrorMessage(errorNumber);
    terminateProgram(exitFailureReport);
}

void reportFailure(ErrorNumber errorNumber) {
    writeErrorInLine(errorNumber, dialogueNameField);
    terminateProgram(exitFailureReport);
}

void reportRoutineError(ErrorNumber errorNumber, NameField routineName, const CallerLink& link) {
    writeErrorInLine(errorNumber, routineName);
    writeCalledAtLines(link);
}

void terminateProgram(int exitCode) {
    endPendingLine();
    platform::exitProcess(exitCode);
}

}  // namespace zentob::support
