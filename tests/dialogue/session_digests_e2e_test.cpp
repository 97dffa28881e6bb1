// Whole sessions against the digests of their bytes kept in
// tests/data/session-digests.sha256: the sweep of every menu choice with every
// operand, and a table in records of 60 columns. A change that moves a single
// byte of standard output or standard error, or the exit code, fails here; one
// that means to is followed by scripts/refresh-session-digests.sh.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness/fixture_files.hpp"
#include "harness/process_runner.hpp"
#include "harness/sha256.hpp"

namespace zentob::testing {
namespace {

const char* const digestFile = ZENTOB_SOURCE_DIR "/tests/data/session-digests.sha256";

// The lines of the digest file as sha256sum writes them: digest, two blanks, name.
std::map<std::string, std::string> keptDigests() {
    std::ifstream file(digestFile);
    std::map<std::string, std::string> digests;
    for (std::string line; std::getline(file, line);) {
        if (line.size() > 66 && line.compare(64, 2, "  ") == 0) digests[line.substr(66)] = line.substr(0, 64);
    }
    return digests;
}

// The bytes of scripts/every-choice-session.sh: every choice 1 to 3 with every
// operand -9 to 99, then 0, each line ended by CR LF.
std::string sweepInput() {
    std::string input;
    for (int choice = 1; choice <= 3; ++choice) {
        for (int operand = -9; operand <= 99; ++operand) {
            input += std::to_string(choice) + "\r\n" + std::to_string(operand) + "\r\n";
        }
    }
    return input + "0\r\n";
}

struct Session {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
};

void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }

class SessionDigest : public ::testing::TestWithParam<Session> {};

const std::string refreshAdvice =
    "\nIf the change of these bytes is meant, refresh the digests with scripts/refresh-session-digests.sh "
    "(after make) and commit tests/data/session-digests.sha256 with the change.";

// The part's digest against the kept one; on a difference the bytes are left
// in a file for cmp or diff against a run of the build before the change.
void expectKeptDigest(const std::map<std::string, std::string>& kept, const std::string& part,
                      const std::string& bytes) {
    const auto found = kept.find(part);
    ASSERT_NE(found, kept.end()) << "no digest of " << part << " in " << digestFile;
    const std::string digest = sha256Hex(bytes);
    if (digest == found->second) return;
    ADD_FAILURE() << part << ": SHA-256 " << digest << ", kept " << found->second << " (" << bytes.size()
                  << " bytes, now in " << temporaryFile(bytes) << ")" << refreshAdvice;
}

TEST_P(SessionDigest, GivesTheKeptBytes) {
    const Session& session = GetParam();
    const std::map<std::string, std::string> kept = keptDigests();
    ASSERT_FALSE(kept.empty()) << "no digests in " << digestFile;
    const std::string name = session.name;
    expectKeptDigest(kept, name + ".in", session.input);

    ProcessSpec spec;
    spec.arguments = session.arguments;
    spec.input = session.input;
    // The sweep's 4 MB under an emulator (qemu, Wine) on a loaded machine.
    spec.timeoutMilliseconds = 600000;
    const ProcessResult result = runZentob(spec);
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.signalNumber, 0);
    expectKeptDigest(kept, name + ".out", result.out);
    // Standard error followed by the exit code on a line of its own, as the
    // refreshing script (and `echo $? >>`) writes it.
    expectKeptDigest(kept, name + ".err", result.err + std::to_string(result.exitCode) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionDigest,
                         ::testing::Values(Session{"sweep", {}, sweepInput()},
                                           Session{"r60", {"/R60"}, "3\r\n2\r\n0\r\n"}),
                         [](const ::testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentob::testing
