#include "support/message_file.hpp"

#include "platform/files.hpp"
#include "support/characters.hpp"

namespace zentob::support {

namespace {

constexpr std::int16_t headerNumber = 2;
constexpr std::size_t lastTextByte = 78;  // bytes 79 and 80 hold a text file's line end

bool readRecord(int descriptor, char (&record)[messageRecordSize]) {
    const platform::FileReadResult got = platform::readFile(descriptor, record, messageRecordSize);
    return !got.failed && got.count == messageRecordSize;
}

}  // namespace

MessageRecord parseMessageRecord(const char (&record)[messageRecordSize]) {
    std::size_t position = 0;
    const bool negative = record[0] == '-';
    if (negative) position = 1;
    std::uint16_t magnitude = 0;  // wraps modulo 65536 by design
    while (position < messageRecordSize && isDigit(record[position])) {
        magnitude = static_cast<std::uint16_t>(magnitude * 10u + static_cast<unsigned>(record[position] - '0'));
        ++position;
    }
    const std::size_t textStart = position + 1;  // past the opening delimiter
    std::size_t closing = lastTextByte;           // one past the last non-blank byte, if any
    while (closing > 0 && record[closing - 1] == ' ') --closing;
    // The closing character itself is never shown; a record whose closing
    // character is the delimiter, or lies before it, shows an empty text.
    const std::size_t textEnd = closing == 0 ? 0 : closing - 1;

    MessageRecord parsed;
    const std::uint16_t value = negative ? static_cast<std::uint16_t>(0u - magnitude) : magnitude;
    parsed.number = static_cast<ErrorNumber>(value);
    if (textEnd > textStart) parsed.text = std::string_view(record + textStart, textEnd - textStart);
    return parsed;
}

MessageLookupResult lookUpMessage(const char* path, ErrorNumber errorNumber, char (&record)[messageRecordSize]) {
    const int descriptor = platform::openFileForReading(path);
    if (descriptor < 0) return {MessageLookup::noFile, {}};

    bool found = false;
    if (readRecord(descriptor, record) && parseMessageRecord(record).number == headerNumber) {
        while (readRecord(descriptor, record)) {
            if (parseMessageRecord(record).number == errorNumber) {
                found = true;
                break;
            }
        }
    }
    const bool closed = platform::closeFile(descriptor);
    if (!found || !closed) return {MessageLookup::unreadable, {}};
    return {MessageLookup::found, parseMessageRecord(record).text};
}

}  // namespace zentob::support
