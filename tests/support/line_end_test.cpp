#include "support/line_end.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "harness/captured_output.hpp"

namespace zentob::support {
namespace {

using zentob::testing::StandardDescriptorReplaced;
using zentob::testing::standardOutputOf;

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
    {
        const StandardDescriptorReplaced refusing(STDOUT_FILENO, full);
        paid = endPendingLine();
    }
    close(full);
    EXPECT_FALSE(paid);
    EXPECT_EQ(standardOutputOf([&] { paid = endPendingLine(); }), "");
    EXPECT_TRUE(paid);
}

}  // namespace
}  // namespace zentob::support
