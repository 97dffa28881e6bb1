#include "support/line_end.hpp"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace zentob::support {
namespace {

// Runs `action` with standard output sent to `descriptor`.
void withStandardOutput(int descriptor, const std::function<void()>& action) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_GE(dup2(descriptor, STDOUT_FILENO), 0);
    action();
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

// The bytes that reach standard output while `action` runs.
std::string standardOutputOf(const std::function<void()>& action) {
    int ends[2];
    if (pipe(ends) != 0) return "(no pipe)";
    withStandardOutput(ends[1], action);
    close(ends[1]);
    std::string got;
    char bytes[16];
    ssize_t count = 0;
    while ((count = read(ends[0], bytes, sizeof bytes)) > 0) got.append(bytes, static_cast<std::size_t>(count));
    close(ends[0]);
    return got;
}

// One test, because the owed line end is the process's one flag.
TEST(PendingLineEnd, IsOwedOnlyOnceArmedAndPaidOnlyOnce) {
    bool paid = false;
    EXPECT_EQ(standardOutputOf([&] { paid = endPendingLine(); }), "");
    EXPECT_TRUE(paid) << "nothing owed is nothing left unpaid";

    EXPECT_EQ(standardOutputOf([&] {
                  armPendingLineEnd();
                  armPendingLineEnd();
                  paid = endPendingLine();
              }),
              "\r\n");
    EXPECT_TRUE(paid);
    EXPECT_EQ(standardOutputOf([&] { paid = endPendingLine(); }), "");
    EXPECT_TRUE(paid);

    // A refused write is a failed payment, and the debt is gone all the same.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    armPendingLineEnd();
    withStandardOutput(full, [&] { paid = endPendingLine(); });
    close(full);
    EXPECT_FALSE(paid);
    EXPECT_EQ(standardOutputOf([&] { paid = endPendingLine(); }), "");
    EXPECT_TRUE(paid);
}

}  // namespace
}  // namespace zentob::support
