// Standard input of each kind driven directly: this test process puts a
// regular file, a pipe or a pseudo-terminal on its own descriptor 0 and reads
// it through StandardInput as the console reader does.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "harness/fixture_files.hpp"
#include "harness/standard_descriptor.hpp"
#include "platform/console_handles.hpp"

namespace zentob::platform {
namespace {

using zentob::testing::StandardDescriptorReplaced;

constexpr std::size_t firstBlock = 82;

using zentob::testing::writeWhole;

// The records as the console reader takes them: a first block of 82 bytes, the
// bytes behind its first CR LF given back, and a longer line completed byte by
// byte. A line that the input ends inside is the last entry, marked.
std::vector<std::string> readRecords(StandardInput& input) {
    std::vector<std::string> records;
    for (;;) {
        char block[firstBlock];
        const ReadResult got = input.readBlock(block, firstBlock);
        EXPECT_FALSE(got.failed);
        if (got.count == 0) return records;
        std::string line(block, got.count);
        const std::size_t end = line.find("\r\n");
        if (end != std::string::npos) {
            EXPECT_TRUE(input.giveBack(got.count - (end + 2)));
            records.push_back(line.substr(0, end));
            continue;
        }
        if (got.count < firstBlock) {
            records.push_back("(ends inside) " + line);
            return records;
        }
        for (;;) {
            char byte = 0;
            const ReadResult one = input.readByte(byte);
            EXPECT_FALSE(one.failed);
            if (one.count == 0) {
                records.push_back("(ends inside) " + line);
                return records;
            }
            line += byte;
            if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) break;
        }
        line.resize(line.size() - 2);
        records.push_back(line);
    }
}

std::vector<std::string> recordsFromFile(const std::string& contents) {
    std::FILE* file = std::tmpfile();
    writeWhole(::fileno(file), contents);
    ::lseek(::fileno(file), 0, SEEK_SET);
    StandardDescriptorReplaced redirect(STDIN_FILENO, ::fileno(file));
    auto input = std::make_unique<StandardInput>();
    input->bind();
    std::vector<std::string> records = readRecords(*input);
    std::fclose(file);
    return records;
}

// The first piece is written, and the rest only once the reader has taken every
// byte of it, so that the reader meets the pause exactly there. The reader sits
// on the heap, where AddressSanitizer sees any byte read past its buffer.
std::vector<std::string> recordsFromPipe(const std::string& contents, std::size_t firstPiece) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
    const int readEnd = ends[0];
    const int writeEnd = ends[1];
    std::thread writer([&] {
        writeWhole(writeEnd, contents.substr(0, firstPiece));
        int unread = 1;
        while (::ioctl(readEnd, FIONREAD, &unread) == 0 && unread > 0) ::poll(nullptr, 0, 1);
        writeWhole(writeEnd, contents.substr(firstPiece));
        ::close(writeEnd);
    });
    std::vector<std::string> records;
    {
        StandardDescriptorReplaced redirect(STDIN_FILENO, readEnd);
        auto input = std::make_unique<StandardInput>();
        input->bind();
        records = readRecords(*input);
    }
    writer.join();
    ::close(readEnd);
    return records;
}

TEST(RegularFile, IsLeftRightAfterTheLastRecordTaken) {
    const std::string contents = "1\r\n22\r\n333\r\nrest";
    std::FILE* file = std::tmpfile();
    writeWhole(::fileno(file), contents);
    ::lseek(::fileno(file), 0, SEEK_SET);
    StandardDescriptorReplaced redirect(STDIN_FILENO, ::fileno(file));
    StandardInput input;
    input.bind();
    char block[firstBlock];
    const ReadResult got = input.readBlock(block, firstBlock);
    ASSERT_EQ(got.count, contents.size());
    ASSERT_TRUE(input.giveBack(contents.size() - 3));
    EXPECT_EQ(::lseek(::fileno(file), 0, SEEK_CUR), 3);
    std::fclose(file);
}

TEST(RegularFile, RecordsOfAllLengthsAndBareLineEnds) {
    const std::string longLine(200, 'x');
    EXPECT_EQ(recordsFromFile("5\r7\r\n\n\r\n" + longLine + "\r\n" + std::string(81, 'y') + "\r\nlast"),
              (std::vector<std::string>{"5\r7", "\n", longLine, std::string(81, 'y'), "(ends inside) last"}));
}

// Five-byte lines: no fill of 82 bytes ends at a line end, so nothing empties the
// read-ahead buffer before it is full and an offset in the input is an offset
// in the buffer. Past twice its size come a long line and the rest.
std::string splitInput() {
    std::string contents;
    for (int i = 0; contents.size() < 2 * StandardInput::readAheadCapacity; ++i) {
        contents += std::to_string(100 + i % 900) + "\r\n";
    }
    return contents + std::string(300, 'z') + "\r\n7\r\n";
}

struct SplitCase {
    std::string name;
    std::size_t firstPiece;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

std::vector<SplitCase> splitCases() {
    constexpr std::size_t lineLength = 5;
    const std::size_t lastLineStart = StandardInput::readAheadCapacity / lineLength * lineLength;
    std::vector<SplitCase> cases;
    for (std::size_t back = 0; back <= 20; ++back) {
        const std::size_t start = lastLineStart - back * lineLength;
        cases.push_back({"inside_line_at_" + std::to_string(start + 2), start + 2});
        cases.push_back({"between_cr_and_lf_at_" + std::to_string(start + 4), start + 4});
        cases.push_back({"after_cr_lf_at_" + std::to_string(start + 5), start + 5});
    }
    for (const std::size_t early : {std::size_t{1}, std::size_t{83}, std::size_t{84}}) {
        cases.push_back({"early_at_" + std::to_string(early), early});
    }
    const std::size_t longLineStart = splitInput().size() - 305;
    cases.push_back({"inside_the_long_line", longLineStart + 100});
    cases.push_back({"between_cr_and_lf_of_the_long_line", longLineStart + 301});
    return cases;
}

class PipeSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PipeSplit, GivesTheRecordsOfTheSameInputReadFromAFile) {
    const std::string contents = splitInput();
    static const std::vector<std::string> fromFile = recordsFromFile(contents);
    ASSERT_EQ(fromFile.back(), "7");
    EXPECT_EQ(recordsFromPipe(contents, GetParam().firstPiece), fromFile);
}

INSTANTIATE_TEST_SUITE_P(NearTheBufferEnd, PipeSplit, ::testing::ValuesIn(splitCases()),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(Pipe, EndOfInputAfterTheLastLine) {
    EXPECT_EQ(recordsFromPipe("1\r\n2\r\n", 4), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(recordsFromPipe("1\r\n2", 3), (std::vector<std::string>{"1", "(ends inside) 2"}));
}

// A pseudo-terminal in canonical mode without echo; the test types on its
// master side and reads from the terminal side on standard input.
class Terminal : public ::testing::Test {
protected:
    void SetUp() override {
        termios settings{};
        settings.c_iflag = ICRNL;
        settings.c_cflag = CS8 | CREAD;
        settings.c_lflag = ICANON | IEXTEN;
        settings.c_cc[VEOF] = 0x04;
        settings.c_cc[VLNEXT] = 0x16;
        settings.c_cc[VERASE] = 0x7f;
        settings.c_cc[VMIN] = 1;
        ASSERT_EQ(::openpty(&master_, &terminal_, nullptr, &settings, nullptr), 0);
        redirect_ = std::make_unique<StandardDescriptorReplaced>(STDIN_FILENO, terminal_);
        input_ = std::make_unique<StandardInput>();
        input_->bind();
    }
    void TearDown() override {
        redirect_.reset();
        ::close(terminal_);
        ::close(master_);
    }
    void type(const std::string& keys) { writeWhole(master_, keys); }
    std::string block() {
        char bytes[firstBlock];
        const ReadResult got = input_->readBlock(bytes, firstBlock);
        EXPECT_FALSE(got.failed);
        return std::string(bytes, got.count);
    }

    int master_ = -1;
    int terminal_ = -1;
    std::unique_ptr<StandardDescriptorReplaced> redirect_;
    std::unique_ptr<StandardInput> input_;
};

TEST_F(Terminal, EachTypedLineArrivesAloneEndedByCrLf) {
    type("3\n42\n");
    EXPECT_EQ(block(), "3\r\n");
    EXPECT_EQ(block(), "42\r\n");
}

TEST_F(Terminal, LiteralLineFeedStaysInsideTheLine) {
    // 5, Ctrl-V, Ctrl-J, Enter: one line whose second character is an LF.
    type("5\x16\n\n");
    EXPECT_EQ(block(), "5\n\r\n");
    type("\x16\n\n");
    EXPECT_EQ(block(), "\n\r\n");
}

TEST_F(Terminal, LongTypedLineIsServedWholeBeforeTheNextOne) {
    const std::string typed(4000, '8');
    type(typed + "\n1\n");
    std::string line = block();
    ASSERT_EQ(line.size(), firstBlock);
    while (line.size() < typed.size() + 2) {
        char byte = 0;
        const ReadResult got = input_->readByte(byte);
        ASSERT_EQ(got.count, 1u);
        line += byte;
    }
    EXPECT_EQ(line, typed + "\r\n");
    EXPECT_EQ(block(), "1\r\n");
}

TEST_F(Terminal, EndOfFileCharacterOnAnEmptyLineIsTheEnd) {
    type("\x04");
    const std::string got = block();
    EXPECT_EQ(got, "");
}

}  // namespace
}  // namespace zentob::platform
