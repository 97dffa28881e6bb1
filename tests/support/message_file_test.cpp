#include "support/message_file.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "support/message_file_path.hpp"

namespace zentob::support {
namespace {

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

void PrintTo(const RecordCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.content); }

class MessageRecordParse : public ::testing::TestWithParam<RecordCase> {};

TEST_P(MessageRecordParse, TakesTheTextBetweenDelimiterAndClosingCharacter) {
    char record[messageRecordSize];
    const MessageRecord parsed = parse(GetParam().content, record);
    EXPECT_EQ(parsed.number, GetParam().number);
    EXPECT_EQ(std::string(parsed.text), GetParam().text);
}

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
                      RecordCase{"3023:tab\tand bytes \x7f\xe9 are kept;", 3023, "tab\tand bytes \x7f\xe9 are kept"}));

TEST(MessageRecordParse, ByteSeventyEightIsTheLastThatCanCloseTheText) {
    char record[messageRecordSize];
    std::string content = "12 " + std::string(75, 'a');  // bytes 4 to 78
    MessageRecord parsed = parse(content, record);
    EXPECT_EQ(std::string(parsed.text), std::string(74, 'a'));
    // Bytes 79 and 80 are never examined, whatever they hold.
    record[78] = 'Z';
    record[79] = 'Z';
    parsed = parseMessageRecord(record);
    EXPECT_EQ(std::string(parsed.text), std::string(74, 'a'));
}

TEST(MessageFilePath, VariableNamedLikeTheDefaultPathOverridesIt) {
    const char* withVariable[] = {"HOME=/root", "\\VEXLON.ERR  =   /opt/messages", nullptr};
    EXPECT_STREQ(findMessageFilePath(withVariable), "/opt/messages");
    const char* lowerCase[] = {"\\vexlon.err=/a", "\\vexlon.err=/b", nullptr};
    EXPECT_STREQ(findMessageFilePath(lowerCase), "/a");
    const char* without[] = {"VEXLON.ERR=/x", "\\vexlon.er=/y", "\\vexlon.errx=/z", nullptr};
    EXPECT_STREQ(findMessageFilePath(without), "/vexlon.err");
    const char* valueWithBlanks[] = {"\\vexlon.err= /dir/with blank ", nullptr};
    EXPECT_STREQ(findMessageFilePath(valueWithBlanks), "/dir/with blank ");
}

}  // namespace
}  // namespace zentob::support

namespace zentob::support {
namespace {

TEST(ShippedMessageFile, HasATextForEveryNumberTheProgramCanReport) {
    const char* path = ZENTOB_SOURCE_DIR "/share/vexlon.err";
    for (const std::int16_t number : {-1, 1025, 2504, 2514, 2530, 3000, 3023, 3024, 3032, 3033, 3070, 3071, 3072,
                                      3076, 3077, 3087, 3088, 4001, 4002}) {
        char record[messageRecordSize];
        const MessageLookupResult lookup = lookUpMessage(path, number, record);
        ASSERT_EQ(lookup.outcome, MessageLookup::found) << number;
        EXPECT_GT(lookup.text.size(), 20u) << number;
    }
    char record[messageRecordSize];
    EXPECT_NE(std::string(lookUpMessage(path, 3023, record).text).find("CR LF"), std::string::npos);
}

}  // namespace
}  // namespace zentob::support
