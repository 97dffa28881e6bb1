// Write requests on standard output as the system answers them: every byte
// taken at once, the call interrupted by a signal while a full pipe holds it
// back (retried, nothing lost or doubled), a reader that has gone, and a pipe
// that takes only part of the count.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "harness/standard_descriptor.hpp"
#include "platform/console_handles.hpp"

namespace zentob::platform {
namespace {

using zentob::testing::StandardDescriptorReplaced;

struct Pipe {
    Pipe() {
        if (::pipe(ends) != 0) throw std::runtime_error("pipe failed");
    }
    ~Pipe() {
        for (const int end : ends) {
            if (end >= 0) ::close(end);
        }
    }
    void closeEnd(int which) {
        ::close(ends[which]);
        ends[which] = -1;
    }
    int ends[2];
};

std::string readAll(int descriptor) {
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(descriptor, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
}

// The request as the program makes it.
bool writeOut(const char* bytes, std::size_t count) { return writeRequest(OutputHandle::standardOutput, bytes, count); }

TEST(WriteRequest, TakesTheWholeCountInOneRequest) {
    Pipe pipe;
    const std::string text = "         22           7       3.14285714285714279   1.26448926734974124E-03";
    bool written = false;
    {
        const StandardDescriptorReplaced redirected(STDOUT_FILENO, pipe.ends[1]);
        written = writeOut(text.data(), text.size());
    }
    pipe.closeEnd(1);
    EXPECT_TRUE(written);
    EXPECT_EQ(readAll(pipe.ends[0]), text);
}

std::atomic<int> signalsTaken{0};
extern "C" void countSignal(int) { signalsTaken.fetch_add(1); }

// A pipe filled to the brim holds a small write back; signals without
// SA_RESTART interrupt it before it has written anything, and only then is the
// pipe drained. The request still succeeds with its bytes there once.
TEST(WriteRequest, IsRetriedWhenASignalInterruptsItBeforeAnyByte) {
    Pipe pipe;
    const int flags = ::fcntl(pipe.ends[1], F_GETFL);
    ASSERT_EQ(::fcntl(pipe.ends[1], F_SETFL, flags | O_NONBLOCK), 0);
    std::size_t filled = 0;
    const std::string block(4096, 'x');
    for (;;) {
        const ssize_t n = ::write(pipe.ends[1], block.data(), block.size());
        if (n > 0) {
            filled += static_cast<std::size_t>(n);
        } else {
            ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
            const ssize_t one = ::write(pipe.ends[1], block.data(), 1);
            if (one > 0) {
                ++filled;
                continue;
            }
            break;
        }
    }
    ASSERT_EQ(::fcntl(pipe.ends[1], F_SETFL, flags), 0);

    struct sigaction action {};
    action.sa_handler = countSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the blocked write returns EINTR
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &previous), 0);
    signalsTaken = 0;

    const pthread_t writer = ::pthread_self();
    std::string drained;
    std::thread reader([&] {
        for (int i = 0; i < 20; ++i) {
            ::pthread_kill(writer, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        char buffer[4096];
        while (drained.size() < filled + 2) {
            const ssize_t n = ::read(pipe.ends[0], buffer, sizeof buffer);
            if (n <= 0) break;
            drained.append(buffer, static_cast<std::size_t>(n));
        }
    });
    bool written = false;
    {
        const StandardDescriptorReplaced redirected(STDOUT_FILENO, pipe.ends[1]);
        written = writeOut("\r\n", 2);
    }
    pipe.closeEnd(1);  // so that the reader ends even when the bytes never come
    reader.join();
    ::sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_TRUE(written);
    EXPECT_GT(signalsTaken.load(), 0);
    // The filling bytes, then the request's own, once (compared piecewise: the filling is long).
    EXPECT_EQ(drained.size(), filled + 2);
    EXPECT_EQ(drained.find_first_not_of('x'), filled);
    EXPECT_EQ(drained.substr(filled), "\r\n");
}

TEST(WriteRequest, FailsWhenTheReaderHasGone) {
    Pipe pipe;
    pipe.closeEnd(0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
    bool written = true;
    {
        const StandardDescriptorReplaced redirected(STDOUT_FILENO, pipe.ends[1]);
        written = writeOut("\r\n", 2);
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    EXPECT_FALSE(written);
}

// A pipe that will not wait takes what fits and no more: the request fails.
TEST(WriteRequest, FailsWhenOnlyPartOfTheCountIsTaken) {
    Pipe pipe;
    const int flags = ::fcntl(pipe.ends[1], F_GETFL);
    ASSERT_EQ(::fcntl(pipe.ends[1], F_SETFL, flags | O_NONBLOCK), 0);
    const std::string text(1 << 20, 'y');  // more than any pipe holds
    bool written = true;
    {
        const StandardDescriptorReplaced redirected(STDOUT_FILENO, pipe.ends[1]);
        written = writeOut(text.data(), text.size());
    }
    pipe.closeEnd(1);
    EXPECT_FALSE(written);
    const std::string arrived = readAll(pipe.ends[0]);
    EXPECT_GT(arrived.size(), 0U);
    EXPECT_LT(arrived.size(), text.size());
}

}  // namespace
}  // namespace zentob::platform
