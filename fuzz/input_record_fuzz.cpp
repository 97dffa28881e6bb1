// The input record reader on standard input and the integer field conversion on
// each record it returns, compared with an independent model of both.
//
// The reader binds standard input once per process and the record length is
// settled once by start-up, so the process keeps one standard input for good:
// a memory-backed regular file rewritten and rewound for every input, or (with
// ZENTOB_FUZZ_INPUT_IS_PIPE) a fresh pipe put on descriptor 0 for every input.
// A regular file is read on past failures, since where the reader leaves it is
// defined. A pipe is compared up to the first failure only, as far as the
// program ever reads; then an empty pipe must give the end of input at once,
// which shows that the reader kept no bytes of the old input to serve again.
// ZENTOB_FUZZ_RECORD_LENGTH sets
// the record length (default 90: just above the first block, so that long lines,
// their CR handling and the length refusal are all a few bytes away).

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

#include "console/input_record.hpp"
#include "console/record_buffer.hpp"
#include "console/integer_field.hpp"
#include "fuzz_check.hpp"
#include "input_record_model.hpp"
#include "support/start_up.hpp"

#ifndef ZENTOB_FUZZ_INPUT_IS_PIPE
#error "ZENTOB_FUZZ_INPUT_IS_PIPE must be 0 or 1"
#endif

namespace {

constexpr bool inputIsPipe = ZENTOB_FUZZ_INPUT_IS_PIPE != 0;
// A pipe takes this much without a reader; longer inputs are not tried on it.
constexpr std::size_t pipeCapacity = 65536;

std::size_t recordLength = 90;

void writeAll(int descriptor, const std::uint8_t* data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(descriptor, data + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        ZENTOB_FUZZ_CHECK(n > 0);
        written += static_cast<std::size_t>(n);
    }
}

void putOnStandardInput(const std::uint8_t* data, std::size_t size) {
    if (inputIsPipe) {
        int ends[2];
        ZENTOB_FUZZ_CHECK(::pipe(ends) == 0);
        writeAll(ends[1], data, size);
        ::close(ends[1]);
        ZENTOB_FUZZ_CHECK(::dup2(ends[0], STDIN_FILENO) == STDIN_FILENO);
        ::close(ends[0]);
        return;
    }
    ZENTOB_FUZZ_CHECK(::ftruncate(STDIN_FILENO, 0) == 0);
    ZENTOB_FUZZ_CHECK(::lseek(STDIN_FILENO, 0, SEEK_SET) == 0);
    writeAll(STDIN_FILENO, data, size);
    ZENTOB_FUZZ_CHECK(::lseek(STDIN_FILENO, 0, SEEK_SET) == 0);
}

bool isReaderErrorNumber(std::int16_t n) {
    using namespace zentob::support;
    return n == 0 || n == errorEndOfInput || n == errorInputEndsInsideLine || n == errorLineTooLong ||
           n == errorReadFailed;
}

void checkFields(std::string_view record) {
    for (const std::size_t width : {std::size_t{1}, std::size_t{2}}) {
        const zentob::console::IntegerFieldValue got = zentob::console::convertIntegerField(record, width);
        const zentob::fuzz::ModelField expected = zentob::fuzz::convertField(record, width);
        ZENTOB_FUZZ_CHECK(got.errorNumber == 0 || got.errorNumber == zentob::support::errorCharacterNotAllowed ||
                          got.errorNumber == zentob::support::errorSignInLastColumn);
        ZENTOB_FUZZ_CHECK(got.errorNumber == expected.errorNumber);
        if (got.errorNumber == 0) {
            ZENTOB_FUZZ_CHECK(got.value >= -9 && got.value <= (width == 1 ? 9 : 99));
            ZENTOB_FUZZ_CHECK(got.value == expected.value);
        }
    }
}

// Returns whether the record was read without failure.
bool checkOneRecord(zentob::fuzz::InputModel& model) {
    const zentob::console::InputRecord got = zentob::console::readInputRecord();
    const zentob::fuzz::ModelRecord expected = model.next();
    ZENTOB_FUZZ_CHECK(isReaderErrorNumber(got.errorNumber));
    ZENTOB_FUZZ_CHECK(got.errorNumber == expected.errorNumber);
    if (!inputIsPipe) {
        // A regular file is left where the reader stopped, for whoever reads next.
        ZENTOB_FUZZ_CHECK(::lseek(STDIN_FILENO, 0, SEEK_CUR) == static_cast<off_t>(model.position()));
    }
    if (got.errorNumber != 0) return false;
    // A line that ends in the first block may exceed a short limit; so may the
    // 81-character line whose CR is the block's last byte.
    const std::size_t longest = recordLength > 81 ? recordLength : 81;
    const zentob::console::RecordBuffer buffer = zentob::console::recordBuffer();
    ZENTOB_FUZZ_CHECK(got.length <= longest);
    ZENTOB_FUZZ_CHECK(got.bytes == buffer.bytes);
    ZENTOB_FUZZ_CHECK(got.length <= buffer.capacity);
    ZENTOB_FUZZ_CHECK(got.length == expected.bytes.size());
    ZENTOB_FUZZ_CHECK(std::memcmp(got.bytes, expected.bytes.data(), got.length) == 0);
    checkFields(std::string_view(got.bytes, got.length));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* setting = std::getenv("ZENTOB_FUZZ_RECORD_LENGTH")) {
        recordLength = std::strtoul(setting, nullptr, 10);
        ZENTOB_FUZZ_CHECK(recordLength >= 1 && recordLength <= 65527);
    }
    if (!inputIsPipe) {
        const int file = ::memfd_create("zentob-fuzz-input", 0);
        ZENTOB_FUZZ_CHECK(file >= 0);
        ZENTOB_FUZZ_CHECK(::dup2(file, STDIN_FILENO) == STDIN_FILENO);
        ::close(file);
    } else {
        // The first read binds the input kind: it must see a pipe already.
        const std::uint8_t nothing = 0;
        putOnStandardInput(&nothing, 0);
    }
    // No report is expected, but none may ever depend on this machine's message file.
    ZENTOB_FUZZ_CHECK(::setenv("\\vexlon.err", "/nonexistent/zentob-fuzz/vexlon.err", 1) == 0);
    const std::string option = "/R" + std::to_string(recordLength);
    const char* arguments[] = {"zentob", option.c_str(), nullptr};
    zentob::console::prepareRecordBuffer(zentob::support::startUp(2, arguments).recordLength);
    ZENTOB_FUZZ_CHECK(zentob::console::recordLengthLimit() == recordLength);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (inputIsPipe && size > pipeCapacity) return 0;
    putOnStandardInput(data, size);
    zentob::fuzz::InputModel model(std::string_view(reinterpret_cast<const char*>(data), size), recordLength);
    if (inputIsPipe) {
        // A record ends at a CR LF, so every good one consumes two bytes or more.
        while (checkOneRecord(model)) {
        }
        putOnStandardInput(data, 0);
        ZENTOB_FUZZ_CHECK(zentob::console::readInputRecord().errorNumber == -1);
        return 0;
    }
    // Every call consumes at least one byte, so this ends.
    while (!model.exhausted()) checkOneRecord(model);
    checkOneRecord(model);  // past the end: end of input again
    return 0;
}
