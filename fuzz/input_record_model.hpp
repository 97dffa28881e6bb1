/*
 * Models splitting console input into records ended by CR LF, and turning a record's leading
 * columns into a small integer. One model object walks one input: each call to next() starts where
 * the last one stopped, and position() then tells how far a reader would have consumed, on
 * failures too. The field conversion is stateless and takes a record's bytes with a width.
 */
#pragma once
// A second, deliberately plain reading of the input rules, over a byte string
// held in memory, against which the real reader and field conversion are compared.
// It consumes input exactly as a reader asking for an 82-byte block and then
// single bytes does, so it also says where the input stands after each record.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/error_numbers.hpp"

namespace zentob::fuzz {

struct ModelRecord {
    std::string bytes;
    std::int16_t errorNumber = 0;
};

class InputModel {
public:
    // Only a view is kept, so the input bytes must outlive the model.
    InputModel(std::string_view input, std::size_t limit) : input_(input), limit_(limit) {}

    bool exhausted() const { return position_ == input_.size(); }
    std::size_t position() const { return position_; }

    ModelRecord next() {
        constexpr std::size_t block = 82;
        const std::size_t start = position_;
        const std::size_t count = input_.size() - start < block ? input_.size() - start : block;
        position_ += count;
        if (count == 0) return {{}, -1};
        // Byte 26 ends the input only as the block's first byte; further inside the block it is
        // data. The whole block stays consumed.
        if (input_[start] == 26) return {{}, -1};
        for (std::size_t i = 0; i + 1 < count; ++i) {
            if (input_[start + i] == '\r' && input_[start + i + 1] == '\n') {
                // Gives back what the block took beyond the line: "AB", CR, LF at offset 0 leaves
                // the position at 4. The limit is not applied here, so a line of up to 80
                // characters passes even a shorter limit.
                position_ = start + i + 2;
                return {std::string(input_.substr(start, i)), 0};
            }
        }
        if (count < block) return {{}, zentob::support::errorInputEndsInsideLine};

        std::string record(input_.substr(start, block));
        // A CR as the 82nd byte may be half of a line end, so it is held back until the next byte
        // is known.
        bool carriageReturnPending = record.back() == '\r';
        if (carriageReturnPending) record.pop_back();
        for (;;) {
            if (!carriageReturnPending) {
                // Tested before reading, so an overlong record consumes nothing further.
                if (record.size() > limit_) return {{}, zentob::support::errorLineTooLong};
                if (exhausted()) return {{}, zentob::support::errorInputEndsInsideLine};
                const char byte = input_[position_++];
                if (byte == 26) return {{}, -1};
                if (byte == '\r') {
                    carriageReturnPending = true;
                } else {
                    record += byte;
                }
                continue;
            }
            if (exhausted()) return {{}, zentob::support::errorInputEndsInsideLine};
            const char byte = input_[position_++];
            if (byte == '\n') return {record, 0};
            // The held CR was data after all. In CR CR LF the first CR joins the record and the
            // second ends it with the LF.
            record += '\r';
            if (record.size() > limit_) return {{}, zentob::support::errorLineTooLong};
            if (byte != '\r') {
                record += byte;
                carriageReturnPending = false;
            }
        }
    }

private:
    std::string_view input_;
    std::size_t limit_;
    std::size_t position_ = 0;
};

struct ModelField {
    std::int32_t value = 0;
    std::int16_t errorNumber = 0;
};

inline ModelField convertField(std::string_view record, std::size_t width) {
    // Columns past the record, and from a comma on, read as blanks.
    std::string columns(width, ' ');
    for (std::size_t c = 0; c < width && c < record.size() && record[c] != ','; ++c) columns[c] = record[c];
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };

    std::size_t c = 0;
    while (c < width && blank(columns[c])) ++c;
    if (c == width) return {0, 0};
    bool negative = false;
    if (columns[c] == '+' || columns[c] == '-') {
        // " -" at width 2 fails here, while "- " fails the digit test below, since no blank may
        // follow a sign.
        if (c == width - 1) return {0, zentob::support::errorSignInLastColumn};
        negative = columns[c] == '-';
        ++c;
    }
    if (!digit(columns[c])) return {0, zentob::support::errorCharacterNotAllowed};
    std::int32_t value = columns[c] - '0';
    for (++c; c < width; ++c) {
        // Blanks after the first digit are skipped, not read as zeros: "1 2" at width 3 gives 12.
        if (blank(columns[c])) continue;
        if (!digit(columns[c])) return {0, zentob::support::errorCharacterNotAllowed};
        value = value * 10 + (columns[c] - '0');
    }
    return {negative ? -value : value, 0};
}

}  // namespace zentob::fuzz
