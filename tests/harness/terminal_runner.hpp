#pragma once
// Runs zentob on a pseudo-terminal, as a person at a terminal meets it: the
// terminal's own line discipline edits and echoes what is typed and hands the
// program one line per read, ended by LF; standard input, output and error are
// all the terminal, so the screen is the one stream of everything shown.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zentob::testing {

struct TerminalSpec {
    std::vector<std::string> arguments{};
    // Value of the message-file variable; by default a file that does not exist.
    std::optional<std::string> messageFile = std::string("/nonexistent/zentob-tests/vexlon.err");
    // Without output processing the screen holds the program's bytes as written;
    // with it (a terminal's usual setting) every LF shown is preceded by a CR.
    bool outputProcessing = false;
    // The whole session is given up, and the child killed, after this long.
    int timeoutMilliseconds = 30000;
};

struct TerminalResult {
    std::string screen;
    int exitCode = -1;  // -1 when ended by a signal
    int signalNumber = 0;
    bool timedOut = false;
};

class TerminalSession {
public:
    explicit TerminalSession(const TerminalSpec& spec);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Reads what the terminal shows until the screen ends with `text`. False if
    // the terminal closes or the session's time runs out first.
    bool waitForScreenEnding(const std::string& text);
    // Keys as the terminal receives them: "\n" is Enter, "\x03" the interrupt
    // character, "\x04" the end-of-file character, "\x7f" the erase character.
    void type(const std::string& keys);
    // Reads until the program has closed the terminal and collects its exit status.
    TerminalResult finish();

    const std::string& screen() const { return screen_; }

private:
    enum class ReadOutcome { data, closed, timedOut };
    ReadOutcome readSome();
    void killChild();

    int master_ = -1;
    pid_t child_ = -1;
    bool reaped_ = false;
    bool timedOut_ = false;
    long long deadlineMilliseconds_ = 0;
    std::string screen_;
};

}  // namespace zentob::testing
