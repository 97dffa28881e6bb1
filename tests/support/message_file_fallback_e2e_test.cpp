// The installed forms' own message file: looked up only when no variable names
// a file and the default one is absent; the build's own executable has none.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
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
        const char* created = mkdtemp(pattern);
        if (created == nullptr) throw std::runtime_error("cannot create a folder in /tmp");
        folder_ = created;
        fs::copy_file(executable, folder_ / "zentob");
    }
    ~InstalledCopy() { fs::remove_all(folder_); }
    InstalledCopy(const InstalledCopy&) = delete;
    InstalledCopy& operator=(const InstalledCopy&) = delete;

    const fs::path& folder() const { return folder_; }

    // Runs the copy on the end of input at the choice, the variable as `spec`
    // sets it. The runner takes the executable from ZENTOB_EXECUTABLE, which
    // reasonToSkip has found unset.
    ProcessResult endOfInput(const ProcessSpec& spec) const {
        setenv("ZENTOB_EXECUTABLE", (folder_ / "zentob").c_str(), 1);
        const ProcessResult result = runZentob(spec);
        unsetenv("ZENTOB_EXECUTABLE");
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

// Why these runs cannot show the fallback here, or nothing. They run this
// build's own variants of the executable, never one that a platform check
// names (ZENTOB_EXECUTABLE, ZENTOB_LAUNCHER); and a /vexlon.err on the machine
// would be read first.
std::string reasonToSkip(bool needsNoDefaultFile = true) {
    for (const char* variable : {"ZENTOB_EXECUTABLE", "ZENTOB_LAUNCHER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return std::string(variable) + " names another executable";
    }
    if (needsNoDefaultFile && fs::exists("/vexlon.err")) return "/vexlon.err exists on this machine";
    return "";
}

TEST(MessageFileFallback, TheFileBesideTheExecutableWhenNothingIsSet) {
    if (const std::string reason = reasonToSkip(); !reason.empty()) GTEST_SKIP() << reason;
    const InstalledCopy copy(ZENTOB_FALLBACK_BESIDE);
    writeFile(copy.folder() / "vexlon.err", header + messageRecord("-1 beside the executable."));
    const ProcessResult result = copy.endOfInput(nothingSet());
    EXPECT_EQ(result.err, withoutText + "      beside the executable\r\n");
    EXPECT_EQ(result.out, menuAndPrompt + owedLineEnd);
    EXPECT_EQ(result.exitCode, support::exitFailureReport);
}

TEST(MessageFileFallback, AVariableNamingAMissingFileKeepsTheReportWithoutText) {
    if (const std::string reason = reasonToSkip(false); !reason.empty()) GTEST_SKIP() << reason;
    const InstalledCopy copy(ZENTOB_FALLBACK_BESIDE);
    writeFile(copy.folder() / "vexlon.err", header + messageRecord("-1 beside the executable."));
    EXPECT_EQ(copy.endOfInput({}).err, withoutText);  // the variable names a file that does not exist
    ProcessSpec named;
    named.messageFile = temporaryFile(header + messageRecord("-1 named by the variable."));
    EXPECT_EQ(copy.endOfInput(named).err, withoutText + "      named by the variable\r\n");
}

TEST(MessageFileFallback, AnUnreadableFallbackIsReportedAsTheDefaultWouldBe) {
    if (const std::string reason = reasonToSkip(); !reason.empty()) GTEST_SKIP() << reason;
    const InstalledCopy copy(ZENTOB_FALLBACK_BESIDE);
    writeFile(copy.folder() / "vexlon.err", header);
    const ProcessResult result = copy.endOfInput(nothingSet());
    EXPECT_EQ(result.err, withoutText + "Error in reading error messages file\r\n");
    EXPECT_EQ(result.exitCode, support::exitMessageFileUnreadable);
}

TEST(MessageFileFallback, AFixedPathWhereverTheExecutableIs) {
    if (const std::string reason = reasonToSkip(); !reason.empty()) GTEST_SKIP() << reason;
    writeFile(ZENTOB_FIXED_FALLBACK_FILE, header + messageRecord("-1 at the fixed path."));
    const InstalledCopy copy(ZENTOB_FALLBACK_FIXED);
    EXPECT_EQ(copy.endOfInput(nothingSet()).err, withoutText + "      at the fixed path\r\n");
    fs::remove(ZENTOB_FIXED_FALLBACK_FILE);
    EXPECT_EQ(copy.endOfInput(nothingSet()).err, withoutText);
}

TEST(MessageFileFallback, TheBuildsOwnExecutableHasNone) {
    if (const std::string reason = reasonToSkip(); !reason.empty()) GTEST_SKIP() << reason;
    const InstalledCopy copy(ZENTOB_PLAIN_EXECUTABLE);
    writeFile(copy.folder() / "vexlon.err", header + messageRecord("-1 beside the executable."));
    EXPECT_EQ(copy.endOfInput(nothingSet()).err, withoutText);
}

}  // namespace
}  // namespace zentob::testing
