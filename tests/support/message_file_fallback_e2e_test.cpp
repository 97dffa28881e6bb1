// The installed forms' own message file: looked up only when no variable names
// a file and the default one is absent; the build's own executable has none.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dialogue/screen_texts.hpp"
#include "harness/process_runner.hpp"
#include "support/error_numbers.hpp"

namespace zentob::testing {
namespace {

namespace fs = std::filesystem;

const std::string header = messageRecord("2 test messages");

void writeFile(const fs::path& path, const std::string& contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

// A folder holding a copy of an executable, as an unpacked tarball holds it.
class InstalledCopy {
public:
    explicit InstalledCopy(const char* executable) {
        char pattern[] = "/tmp/zentob-fallback.XXXXXX";
        folder_ = mkdtemp(pattern);
        fs::copy_file(executable, folder_ / "zentob");
    }
    ~InstalledCopy() { fs::remove_all(folder_); }
    InstalledCopy(const InstalledCopy&) = delete;
    InstalledCopy& operator=(const InstalledCopy&) = delete;

    const fs::path& folder() const { return folder_; }

    // Runs the copy on the end of input at the choice, the variable as `spec` sets it.
    ProcessResult endOfInput(ProcessSpec spec) const {
        const char* before = std::getenv("ZENTOB_EXECUTABLE");
        const std::string saved = before != nullptr ? before : "";
        setenv("ZENTOB_EXECUTABLE", (folder_ / "zentob").c_str(), 1);
        const ProcessResult result = runZentob(spec);
        if (before != nullptr) {
            setenv("ZENTOB_EXECUTABLE", saved.c_str(), 1);
        } else {
            unsetenv("ZENTOB_EXECUTABLE");
        }
        return result;
    }

private:
    fs::path folder_;
};

ProcessSpec nothingSet() {
    ProcessSpec spec;
    spec.messageFile.reset();
    return spec;
}

const std::string withoutText = statementFailure(choiceReadLine, -1);

// None of these runs can tell whether the machine has a /vexlon.err, which would
// be read first: the test needs its absence.
bool machineHasDefaultFile() { return fs::exists("/vexlon.err"); }

TEST(MessageFileFallback, TheFileBesideTheExecutableWhenNothingIsSet) {
    if (machineHasDefaultFile()) GTEST_SKIP() << "/vexlon.err exists on this machine";
    const InstalledCopy copy(ZENTOB_FALLBACK_BESIDE);
    writeFile(copy.folder() / "vexlon.err", header + messageRecord("-1 beside the executable."));
    const ProcessResult result = copy.endOfInput(nothingSet());
    EXPECT_EQ(result.err, withoutText + "      beside the executable\r\n");
    EXPECT_EQ(result.out, menuAndPrompt + owedLineEnd);
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

TEST(MessageFileFallback, AVariableNamingAMissingFileKeepsTheReportWithoutText) {
    const InstalledCopy copy(ZENTOB_FALLBACK_BESIDE);
    writeFile(copy.folder() / "vexlon.err", header + messageRecord("-1 beside the executable."));
    EXPECT_EQ(copy.endOfInput({}).err, withoutText);  // the variable names a file that does not exist
    ProcessSpec named;
    named.messageFile = temporaryFile(header + messageRecord("-1 named by the variable."));
    EXPECT_EQ(copy.endOfInput(named).err, withoutText + "      named by the variable\r\n");
}

TEST(MessageFileFallback, AnUnreadableFallbackIsReportedAsTheDefaultWouldBe) {
    if (machineHasDefaultFile()) GTEST_SKIP() << "/vexlon.err exists on this machine";
    const InstalledCopy copy(ZENTOB_FALLBACK_BESIDE);
    writeFile(copy.folder() / "vexlon.err", header);
    const ProcessResult result = copy.endOfInput(nothingSet());
    EXPECT_EQ(result.err, withoutText + "Error in reading error messages file\r\n");
    EXPECT_EQ(result.exitCode, support::exitMessageFileUnreadable);
}

TEST(MessageFileFallback, AFixedPathWhereverTheExecutableIs) {
    if (machineHasDefaultFile()) GTEST_SKIP() << "/vexlon.err exists on this machine";
    writeFile(ZENTOB_FIXED_FALLBACK_FILE, header + messageRecord("-1 at the fixed path."));
    const InstalledCopy copy(ZENTOB_FALLBACK_FIXED);
    EXPECT_EQ(copy.endOfInput(nothingSet()).err, withoutText + "      at the fixed path\r\n");
    fs::remove(ZENTOB_FIXED_FALLBACK_FILE);
    EXPECT_EQ(copy.endOfInput(nothingSet()).err, withoutText);
}

TEST(MessageFileFallback, TheBuildsOwnExecutableHasNone) {
    if (machineHasDefaultFile()) GTEST_SKIP() << "/vexlon.err exists on this machine";
    const InstalledCopy copy(ZENTOB_PLAIN_EXECUTABLE);
    writeFile(copy.folder() / "vexlon.err", header + messageRecord("-1 beside the executable."));
    EXPECT_EQ(copy.endOfInput(nothingSet()).err, withoutText);
}

}  // namespace
}  // namespace zentob::testing
