#include "harness/terminal_runner.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "harness/child_command.hpp"

namespace zentob::testing {

namespace {

long long nowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A terminal as a login shell leaves it, spelled out so that no setting of the
// machine running the tests leaks in: canonical line input with echo, erase and
// kill, the usual control characters, and signals from the keyboard. NOFLSH is
// the one departure: an interrupt would otherwise discard output not yet read
// by us, and the break message could be lost to that race.
termios terminalSettings(bool outputProcessing) {
    termios settings{};
    settings.c_iflag = ICRNL | IXON;
    settings.c_oflag = outputProcessing ? (OPOST | ONLCR) : 0;
    settings.c_cflag = CS8 | CREAD;
    settings.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | IEXTEN | NOFLSH;
    settings.c_cc[VINTR] = 0x03;
    settings.c_cc[VQUIT] = 0x1c;
    settings.c_cc[VERASE] = 0x7f;
    settings.c_cc[VKILL] = 0x15;
    settings.c_cc[VEOF] = 0x04;
    settings.c_cc[VSTART] = 0x11;
    settings.c_cc[VSTOP] = 0x13;
    settings.c_cc[VSUSP] = 0x1a;
    settings.c_cc[VREPRINT] = 0x12;
    settings.c_cc[VWERASE] = 0x17;
    settings.c_cc[VLNEXT] = 0x16;
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, B38400);
    cfsetospeed(&settings, B38400);
    return settings;
}

}  // namespace

TerminalSession::TerminalSession(const TerminalSpec& spec) {
    ChildCommand command(spec.arguments, spec.messageFile);

    termios settings = terminalSettings(spec.outputProcessing);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    deadlineMilliseconds_ = nowMilliseconds() + spec.timeoutMilliseconds;
    child_ = ::forkpty(&master_, nullptr, &settings, &size);
    if (child_ < 0) throw std::runtime_error("forkpty failed");
    if (child_ == 0) {
        // The child is the session leader and the terminal's foreground process
        // group, so the interrupt character reaches it. Only async-signal-safe calls.
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGPIPE, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(command.path(), command.argv(), command.envp());
        ::_exit(127);
    }
}

TerminalSession::~TerminalSession() {
    if (!reaped_ && child_ > 0) {
        killChild();
    }
    if (master_ >= 0) ::close(master_);
}

void TerminalSession::killChild() {
    ::kill(child_, SIGKILL);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
}

TerminalSession::ReadOutcome TerminalSession::readSome() {
    for (;;) {
        const long long remaining = deadlineMilliseconds_ - nowMilliseconds();
        if (remaining <= 0) {
            timedOut_ = true;
            return ReadOutcome::timedOut;
        }
        pollfd fd{master_, POLLIN, 0};
        const int ready = ::poll(&fd, 1, static_cast<int>(remaining < 100 ? remaining : 100));
        if (ready < 0 && errno != EINTR) return ReadOutcome::closed;
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            screen_.append(buffer, static_cast<std::size_t>(n));
            return ReadOutcome::data;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // EIO once every descriptor of the terminal's program side is closed.
        return ReadOutcome::closed;
    }
}

bool TerminalSession::waitForScreenEnding(const std::string& text) {
    while (!endsWith(screen_, text)) {
        if (timedOut_ || readSome() != ReadOutcome::data) return false;
    }
    return true;
}

void TerminalSession::type(const std::string& keys) {
    std::size_t written = 0;
    while (written < keys.size()) {
        const ssize_t n = ::write(master_, keys.data() + written, keys.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("writing to the terminal failed");
        written += static_cast<std::size_t>(n);
    }
}

TerminalResult TerminalSession::finish() {
    while (!timedOut_ && readSome() == ReadOutcome::data) {
    }
    TerminalResult result;
    if (timedOut_) {
        killChild();
        result.timedOut = true;
    } else {
        // The terminal is closed when the program has ended, or nearly: wait for
        // it, but not past the session's time.
        int status = 0;
        for (;;) {
            const pid_t done = ::waitpid(child_, &status, WNOHANG);
            if (done == child_) break;
            if (done < 0 && errno != EINTR) break;
            if (nowMilliseconds() > deadlineMilliseconds_) {
                killChild();
                result.timedOut = true;
                break;
            }
            ::usleep(1000);
        }
        if (!result.timedOut) {
            reaped_ = true;
            if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) result.signalNumber = WTERMSIG(status);
        }
    }
    result.screen = screen_;
    return result;
}

}  // namespace zentob::testing
