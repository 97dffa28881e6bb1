/*
 * Checks the reading of message records, the choice of the message file's path from the
 * environment, and the texts of the shipped file. Record tests build 80 bytes in memory and parse
 * them directly; the shipped file goes through the full lookup by number, which fills a record
 * buffer supplied by the caller. Together they cover the way from an error number to its printed
 * text.
 */
#include "support/message_file.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "support/error_numbers.hpp"
#include "support/message_file_path.hpp"
#include "support/reportable_error_numbers.hpp"

namespace zentob::support {
namespace {

// Pads the content with blanks and lays CR LF over the last two bytes, so content counts only up
// to byte 78; longer content is cut to keep the copy inside the record. The buffer is the
// caller's, so a result that refers into it stays valid after the return.
MessageRecord parse(const std::string& content, char (&record)[messageRecordSize]) {
    std::memset(record, ' ', messageRecordSize);
    std::memcpy(record, content.data(), content.size() < messageRecordSize ? content.size() : messageRecordSize);
    record[78] = '\r';
    record[79] = '\n';
    return parseMessageRecord(record);
}

struct RecordCase {
    std::string content;
    std::int16_t number;
    std::string text;
};

// PrintToString escapes control bytes, which some of the cases contain.
void PrintTo(const RecordCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.content); }

class MessageRecordParse : public ::testing::TestWithParam<RecordCase> {};

TEST_P(MessageRecordParse, TakesTheTextBetweenDelimiterAndClosingCharacter) {
    char record[messageRecordSize];
    const MessageRecord parsed = parse(GetParam().content, record);
    EXPECT_EQ(parsed.number, GetParam().number);
    EXPECT_EQ(std::string(parsed.text), GetParam().text);
}

// Numbers wrap to signed sixteen bits: 65538 - 65536 = 2. The character after the number is the
// delimiter and the last nonblank one closes the text, and neither is part of it. With nothing
// between them, as in 2514 with or without a point, the text is empty; a blank record gives number
// 0.
INSTANTIATE_TEST_SUITE_P(
    Records, MessageRecordParse,
    ::testing::Values(RecordCase{"1025 Square root of a negative number.", 1025, "Square root of a negative number"},
                      RecordCase{"-1\"End of input\"", -1, "End of input"},
                      RecordCase{"65535 wraps to minus one.", -1, "wraps to minus one"},
                      RecordCase{"65538 wraps to two.", 2, "wraps to two"},
                      RecordCase{"-32768 most negative.", -32768, "most negative"},
                      RecordCase{"0 zero.", 0, "zero"}, RecordCase{"2514 .", 2514, ""},
                      RecordCase{"2514.", 2514, ""}, RecordCase{"2514", 2514, ""}, RecordCase{"", 0, ""},
                      RecordCase{"7 " + std::string(75, 'x') + "!", 7, std::string(75, 'x')},
                      RecordCase{"3023:tab\tand bytes \x7f\xe9 are kept;", 3023, "tab\tand bytes \x7f\xe9 are kept"},
                      // Only the blank is fill: a tab or a control byte last among the 78 is the closing character.
                      RecordCase{"5 closed by a tab.\t", 5, "closed by a tab."},
                      RecordCase{"6 closed by a control byte.\x01", 6, "closed by a control byte."},
                      RecordCase{"9 x.", 9, "x"}, RecordCase{"9\"x\"", 9, "x"}));

TEST(MessageRecordParse, ByteSeventyEightIsTheLastThatCanCloseTheText) {
    char record[messageRecordSize];
    std::string content = "12 " + std::string(75, 'a');  // bytes 4 to 78
    // The content fills bytes 1 to 78, so the last of the 75 letters is taken as the closing
    // character and 74 remain.
    MessageRecord parsed = parse(content, record);
    EXPECT_EQ(std::string(parsed.text), std::string(74, 'a'));
    // Bytes 79 and 80 are never examined, whatever they hold.
    record[78] = 'Z';
    record[79] = 'Z';
    // Parsed directly, since the helper would lay CR LF over the two bytes again.
    parsed = parseMessageRecord(record);
    EXPECT_EQ(std::string(parsed.text), std::string(74, 'a'));
}

// No delimiter ever comes, so the scan has to stop by the record's size. Because 10^16 is a
// multiple of 65536, only the last sixteen digits affect the result, and any longer run of ones
// gives the same 29127.
TEST(MessageRecordParse, DigitsUpToTheLastByteEndTheNumberAtTheRecordsEnd) {
    char record[messageRecordSize];
    std::memset(record, '1', messageRecordSize);
    const MessageRecord parsed = parseMessageRecord(record);
    EXPECT_EQ(parsed.number, 29127);  // eighty ones modulo 65536
    EXPECT_EQ(std::string(parsed.text), "");
}

TEST(MessageFilePath, VariableNamedLikeTheDefaultPathOverridesIt) {
    const char* withVariable[] = {"HOME=/root", "\\VEXLON.ERR  =   /opt/messages", nullptr};
    EXPECT_STREQ(findMessageFilePath(withVariable), "/opt/messages");
    const char* lowerCase[] = {"\\vexlon.err=/a", "\\vexlon.err=/b", nullptr};
    EXPECT_STREQ(findMessageFilePath(lowerCase), "/a");
    // None of these names matches: one lacks the backslash, one is a letter short and one a letter
    // too long, so the default path is returned, as it is for a null environment.
    const char* without[] = {"VEXLON.ERR=/x", "\\vexlon.er=/y", "\\vexlon.errx=/z", nullptr};
    EXPECT_STREQ(findMessageFilePath(without), "/vexlon.err");
    EXPECT_STREQ(findMessageFilePath(nullptr), "/vexlon.err");
    const char* afterAnEntryWithoutEquals[] = {"NO_EQUALS_SIGN", "\\vexlon.err", "\\vexlon.err=/c", nullptr};
    EXPECT_STREQ(findMessageFilePath(afterAnEntryWithoutEquals), "/c");
    // Only the blanks before the value are dropped; those inside and after it belong to the path.
    const char* valueWithBlanks[] = {"\\vexlon.err= /dir/with blank ", nullptr};
    EXPECT_STREQ(findMessageFilePath(valueWithBlanks), "/dir/with blank ");
}

}  // namespace
}  // namespace zentob::support

namespace zentob::support {
namespace {

// A failed ASSERT leaves only this helper, so the calling loops go on and one run shows each
// number that lacks a text. The length check asks for more than 20 characters without fixing the
// wording.
void expectShippedText(ErrorNumber number) {
    char record[messageRecordSize];
    const MessageLookupResult lookup = lookUpMessage(ZENTOB_SOURCE_DIR "/share/vexlon.err", number, record);
    ASSERT_EQ(lookup.outcome, MessageLookup::found) << number;
    EXPECT_GT(lookup.text.size(), 20u) << number;
}

TEST(ShippedMessageFile, HasATextForEveryNumberTheProgramCanReport) {
    for (const ReportableErrorNumber& reportable : reportableErrorNumbers) expectShippedText(reportable.name);
    char record[messageRecordSize];
    const char* path = ZENTOB_SOURCE_DIR "/share/vexlon.err";
    EXPECT_NE(std::string(lookUpMessage(path, errorInputEndsInsideLine, record).text).find("CR LF"), std::string::npos);
}

// Texts the file carries beyond what this program reports, kept for the file's other readers.
TEST(ShippedMessageFile, KeepsItsFurtherTexts) {
    for (const ErrorNumber number : {3000, 3072, 3077, 4001, 4002}) expectShippedText(static_cast<ErrorNumber>(number));
}

}  // namespace
}  // namespace zentob::support
