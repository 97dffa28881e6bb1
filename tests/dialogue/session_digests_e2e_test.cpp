// Every session of the session table against the digests of its bytes kept in
// tests/data/session-digests.sha256: the rows of tests/data/sessions.txt and
// every choice with every operand. A change that moves a single byte of
// standard output or standard error, or the exit code, fails here; one that
// means to is followed by scripts/refresh-session-digests.sh. The same test
// runs on every platform, the executable named by ZENTOB_EXECUTABLE behind
// ZENTOB_LAUNCHER (qemu, Wine, Node, valgrind); ZENTOB_PLATFORM names the
// platform, for the sessions it leaves out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "harness/fixture_files.hpp"
#include "harness/kept_digests.hpp"
#include "harness/session_table.hpp"
#include "harness/sha256.hpp"

namespace zentob::testing {
namespace {

const SessionTable& sessionTable() {
    static const SessionTable table = everySession(sourceSessionFiles());
    return table;
}

const std::string refreshAdvice =
    "\nIf the change of these bytes is meant, refresh the digests with scripts/refresh-session-digests.sh "
    "and commit tests/data/session-digests.sha256 with the change.";

TEST(SessionTable, IsReadWithoutAProblem) {
    EXPECT_FALSE(sessionTable().sessions.empty());
    for (const std::string& problem : sessionTable().problems) ADD_FAILURE() << problem;
}

// A session without digests would pass unseen; a digest without a session
// means the table lost one.
TEST(SessionTable, HasTheThreeKeptDigestsOfEverySessionAndNoOther) {
    std::set<std::string> parts;
    for (const SessionRow& session : sessionTable().sessions) {
        for (const SessionPart& part : sessionParts(session, ProcessResult{})) parts.insert(part.fileName);
    }
    const std::map<std::string, std::string> kept = readKeptDigests(keptDigestFile);
    for (const std::string& part : parts) {
        EXPECT_TRUE(kept.count(part)) << "no digest of " << part << " in " << keptDigestFile << refreshAdvice;
    }
    for (const auto& [part, digest] : kept) {
        EXPECT_TRUE(parts.count(part)) << keptDigestFile << " keeps " << part << ", of no session in the table"
                                       << refreshAdvice;
    }
}

class SessionDigest : public ::testing::TestWithParam<SessionRow> {};

// The part's digest against the kept one; on a difference the bytes are left
// in a file for cmp or diff against a run of the build before the change.
void expectKeptDigest(const std::map<std::string, std::string>& kept, const SessionPart& part) {
    const auto found = kept.find(part.fileName);
    ASSERT_NE(found, kept.end()) << "no digest of " << part.fileName << " in " << keptDigestFile << refreshAdvice;
    const std::string digest = sha256Hex(part.bytes);
    if (digest == found->second) return;
    ADD_FAILURE() << part.fileName << ": SHA-256 " << digest << ", kept " << found->second << " (" << part.bytes.size()
                  << " bytes, now in " << temporaryFile(part.bytes) << ")" << refreshAdvice;
}

TEST_P(SessionDigest, GivesTheKeptBytes) {
    const SessionRow& session = GetParam();
    const char* platform = std::getenv("ZENTOB_PLATFORM");
    if (const auto reason = leftOutReason(session, platform != nullptr ? platform : "")) GTEST_SKIP() << *reason;
    const std::map<std::string, std::string> kept = readKeptDigests(keptDigestFile);
    const ProcessResult result = runSession(session);
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.signalNumber, 0);
    for (const SessionPart& part : sessionParts(session, result)) expectKeptDigest(kept, part);
}

std::string testNameOf(const ::testing::TestParamInfo<SessionRow>& info) {
    std::string name = info.param.name;
    for (char& c : name) c = c == '-' ? '_' : c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sessions, SessionDigest, ::testing::ValuesIn(sessionTable().sessions), testNameOf);

}  // namespace
}  // namespace zentob::testing
