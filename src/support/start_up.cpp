#include "support/start_up.hpp"

#include "platform/console_handles.hpp"
#include "platform/process.hpp"
#include "support/failure_reports.hpp"
#include "support/line_end.hpp"
#include "support/message_file_path.hpp"
#include "support/record_length_option.hpp"

namespace zentob::support {

StartUpSettings startUp(int argc, const char* const* argv) {
    // The floating-point unit test and the arithmetic environment have nothing to
    // check here: the extended arithmetic is software and carries its rounding.
    platform::ignoreBrokenPipe();
    platform::installBreakHandler(consoleBreakHandler);
    settleMessageFilePath(platform::environmentBlock());
    // The memory block, the system version and the directory-search area have no
    // counterpart on this platform; those steps always succeed.
    const RecordLengthOption option = scanRecordLengthOption(platform::commandTail(argc, argv));
    if (option.errorNumber != 0) reportFailure(option.errorNumber);
    return {option.recordLength};
}

void normalEnd() {
    // Closing the console output pays the owed line end.
    if (!endPendingLine()) reportFailure(errorLineEndNotWritten);
    platform::exitProcess(exitNormalEnd);
}

void consoleBreakHandler() {
    static constexpr char message[] = "\r\nExecution terminated because of CTRL-BREAK\r\n";
    static_assert(sizeof message - 1 == 46);
    platform::writeRequest(platform::OutputHandle::standardError, message, sizeof message - 1);
    endPendingLine();
    platform::exitProcess(exitBreak);
}

}  // namespace zentob::support
