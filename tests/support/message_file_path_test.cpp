/*
 * Checks how a fallback for the message file is composed and when it may be used. A relative name
 * is joined to the executable's folder in a buffer of fixed size, and the result stands in only if
 * the settled path is the default and no file is there. The settled path is state shared by the
 * whole process, so it must be settled before it is asked about.
 */
#include "support/message_file_path.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zentob::support {
namespace {

struct FallbackCase {
    const char* fallback;
    const char* executable;
    const char* composed;  // nullptr: none
};

// A null executable is replaced by a word, since a null character pointer must not be streamed.
void PrintTo(const FallbackCase& c, std::ostream* out) {
    *out << c.fallback << " beside " << (c.executable != nullptr ? c.executable : "(unknown)");
}

class FallbackPath : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(FallbackPath, JoinsARelativeNameToTheFolderOfTheExecutable) {
    char buffer[fallbackPathCapacity];
    const bool composed = composeFallbackPath(GetParam().fallback, GetParam().executable, buffer);
    // Stops here on a mismatch; the buffer is compared only after a success, as it starts out
    // uninitialised.
    ASSERT_EQ(composed, GetParam().composed != nullptr);
    if (composed) {
        EXPECT_STREQ(buffer, GetParam().composed);
    }
}

// The executable's path is kept up to its last slash and the name appended as it stands, so
// bin/zentob gives bin/../share/vexlon.err with the dots unresolved. Without a slash or a known
// executable the name remains alone; an absolute name ignores the executable.
INSTANTIATE_TEST_SUITE_P(
    Cases, FallbackPath,
    ::testing::Values(FallbackCase{"", "/usr/bin/zentob", nullptr},
                      FallbackCase{"/usr/share/zentob/vexlon.err", "/usr/bin/zentob", "/usr/share/zentob/vexlon.err"},
                      FallbackCase{"/usr/share/zentob/vexlon.err", nullptr, "/usr/share/zentob/vexlon.err"},
                      FallbackCase{"vexlon.err", "/opt/zentob-1.0.0-linux-amd64/zentob",
                                   "/opt/zentob-1.0.0-linux-amd64/vexlon.err"},
                      FallbackCase{"vexlon.err", "./zentob", "./vexlon.err"},
                      FallbackCase{"../share/vexlon.err", "bin/zentob", "bin/../share/vexlon.err"},
                      FallbackCase{"vexlon.err", "zentob", "vexlon.err"},
                      FallbackCase{"vexlon.err", nullptr, "vexlon.err"},
                      FallbackCase{"vexlon.err", "/zentob", "/vexlon.err"}));

TEST(FallbackPath, APathThatDoesNotFitIsNotLookedUp) {
    char buffer[fallbackPathCapacity];
    // The folder with both slashes takes capacity - 6 characters. The 5 of v.err bring it to
    // capacity - 1, leaving room for the null; the 10 of vexlon.err would need capacity + 5 with
    // it.
    const std::string folder = "/" + std::string(fallbackPathCapacity - 8, 'd') + "/zentob";
    EXPECT_TRUE(composeFallbackPath("v.err", folder.c_str(), buffer));  // exactly fills it, with the null
    EXPECT_EQ(std::string(buffer).size(), fallbackPathCapacity - 1);
    EXPECT_FALSE(composeFallbackPath("vexlon.err", folder.c_str(), buffer));
}

TEST(FallbackPath, StandsInOnlyForAnAbsentDefaultFile) {
    EXPECT_TRUE(fallbackStandsIn(true, false));
    EXPECT_FALSE(fallbackStandsIn(true, true));    // /vexlon.err is there: it is used, readable or not
    EXPECT_FALSE(fallbackStandsIn(false, false));  // a variable named a file: that one alone
    EXPECT_FALSE(fallbackStandsIn(false, true));
}

TEST(FallbackPath, TheSettledPathIsTheDefaultOnlyWithoutTheVariable) {
    const char* without[] = {"PATH=/bin", nullptr};
    settleMessageFilePath(without);
    EXPECT_TRUE(messageFilePathIsDefault());
    // The value equals the default path on purpose: what counts is that a variable named it, not
    // how the path reads.
    const char* naming[] = {"\\vexlon.err=/vexlon.err", nullptr};
    settleMessageFilePath(naming);
    EXPECT_FALSE(messageFilePathIsDefault());
    // Puts the default back, because the settled state outlives this test.
    settleMessageFilePath(without);
}

}  // namespace
}  // namespace zentob::support
