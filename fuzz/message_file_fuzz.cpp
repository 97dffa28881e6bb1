// The message-file record parser and the lookup through a whole file.
// The first two input bytes are the error number looked up; the rest is the
// file. Every complete 80-byte record of it is also parsed on its own.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

#include "fuzz_check.hpp"
#include "support/message_file.hpp"

namespace {

using zentob::support::messageRecordSize;
using Record = char[messageRecordSize];

struct ModelRecord {
    std::int16_t number = 0;
    std::size_t textStart = 0;  // byte offsets into the record
    std::size_t textLength = 0;
};

// Bytes 1 to 78 of the record hold the number, its delimiter, the text and the
// closing character; the number is taken modulo 2^16 as it is accumulated.
ModelRecord parseModel(const char* record) {
    std::size_t i = record[0] == '-' ? 1 : 0;
    std::uint32_t number = 0;
    while (i < messageRecordSize && record[i] >= '0' && record[i] <= '9') {
        number = (number * 10 + static_cast<std::uint32_t>(record[i] - '0')) % 65536;
        ++i;
    }
    if (record[0] == '-') number = (65536 - number) % 65536;
    ModelRecord model;
    model.number = static_cast<std::int16_t>(number >= 32768 ? static_cast<std::int32_t>(number) - 65536
                                                              : static_cast<std::int32_t>(number));
    std::size_t closing = 78;  // one past the closing character's offset, or 0 for none
    while (closing > 0 && record[closing - 1] == ' ') --closing;
    const std::size_t delimiter = i;
    if (closing >= 1 && closing - 1 > delimiter + 1) {
        model.textStart = delimiter + 1;
        model.textLength = closing - 1 - model.textStart;
    }
    return model;
}

// What was shown lies inside the record, strictly between byte 1 and byte 78.
void checkText(std::string_view text, const char* record, const ModelRecord& model) {
    ZENTOB_FUZZ_CHECK(text.size() == model.textLength);
    if (text.empty()) return;
    ZENTOB_FUZZ_CHECK(text.data() >= record + 1);
    ZENTOB_FUZZ_CHECK(text.data() + text.size() <= record + 77);
    ZENTOB_FUZZ_CHECK(text.data() == record + model.textStart);
}

int messageFile = -1;
std::string messageFilePath;

void checkLookup(std::int16_t errorNumber, const char* file, std::size_t size) {
    ZENTOB_FUZZ_CHECK(::ftruncate(messageFile, 0) == 0);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::pwrite(messageFile, file + written, size - written, static_cast<off_t>(written));
        ZENTOB_FUZZ_CHECK(n > 0);
        written += static_cast<std::size_t>(n);
    }

    // The lookup leaves the text in the caller's record: one heap block of
    // exactly 80 bytes, so that a byte beyond it is caught.
    const auto record = std::make_unique<Record[]>(1);
    const zentob::support::MessageLookupResult got =
        zentob::support::lookUpMessage(messageFilePath.c_str(), errorNumber, record[0]);

    const std::size_t records = size / messageRecordSize;
    std::size_t match = records;
    if (records >= 1 && parseModel(file).number == 2) {
        for (std::size_t r = 1; r < records; ++r) {
            if (parseModel(file + r * messageRecordSize).number == errorNumber) {
                match = r;
                break;
            }
        }
    }
    if (match == records) {
        ZENTOB_FUZZ_CHECK(got.outcome == zentob::support::MessageLookup::unreadable);
        ZENTOB_FUZZ_CHECK(got.text.empty());
        return;
    }
    ZENTOB_FUZZ_CHECK(got.outcome == zentob::support::MessageLookup::found);
    ZENTOB_FUZZ_CHECK(std::memcmp(record[0], file + match * messageRecordSize, messageRecordSize) == 0);
    checkText(got.text, record[0], parseModel(record[0]));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    messageFile = ::memfd_create("zentob-fuzz-messages", 0);
    ZENTOB_FUZZ_CHECK(messageFile >= 0);
    // Opening this path gives a description of its own, read from the start.
    messageFilePath = "/proc/self/fd/" + std::to_string(messageFile);
    Record record;
    ZENTOB_FUZZ_CHECK(zentob::support::lookUpMessage("/nonexistent/zentob-fuzz/vexlon.err", -1, record).outcome ==
                      zentob::support::MessageLookup::noFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto errorNumber = static_cast<std::int16_t>(static_cast<std::uint16_t>(data[0] | (data[1] << 8)));
    const char* file = reinterpret_cast<const char*>(data + 2);
    const std::size_t fileSize = size - 2;

    for (std::size_t offset = 0; offset + messageRecordSize <= fileSize; offset += messageRecordSize) {
        const auto record = std::make_unique<Record[]>(1);
        std::memcpy(record[0], file + offset, messageRecordSize);
        const zentob::support::MessageRecord got = zentob::support::parseMessageRecord(record[0]);
        const ModelRecord expected = parseModel(record[0]);
        ZENTOB_FUZZ_CHECK(got.number == expected.number);
        checkText(got.text, record[0], expected);
    }
    checkLookup(errorNumber, file, fileSize);
    return 0;
}
