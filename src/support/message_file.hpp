#pragma once
// The error-message file: fixed records of 80 bytes, a header record numbered 2,
// then one record per error number with its text between an opening delimiter
// (the byte that ends the number) and a closing character (the last non-blank
// byte among the first 78).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/error_numbers.hpp"

namespace zentob::support {

inline constexpr std::size_t messageRecordSize = 80;

struct MessageRecord {
    ErrorNumber number = 0;  // accumulated modulo 65536, compared as 16 bits
    std::string_view text;   // points into the record
};

MessageRecord parseMessageRecord(const char (&record)[messageRecordSize]);

enum class MessageLookup { noFile, found, unreadable };

struct MessageLookupResult {
    MessageLookup outcome = MessageLookup::noFile;
    std::string_view text;  // points into the caller's record when found
};

// Reads the file from its start; the first matching record wins. A file that is
// present but too short, has another header, lacks the number or fails to close
// is unreadable.
MessageLookupResult lookUpMessage(const char* path, ErrorNumber errorNumber, char (&record)[messageRecordSize]);

}  // namespace zentob::support
