#pragma once
// The sessions whose bytes every build must give: the rows of
// tests/data/sessions.txt and, beside them, every kind of target with every
// operand, read from the target table. Each session's input, standard output,
// and standard error followed by the exit code have their SHA-256 kept in
// tests/data/session-digests.sha256.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "harness/process_runner.hpp"

namespace zentob::testing {

enum class SessionInputKind {
    file,        // a regular file on standard input
    pipe,        // a pipe on standard input
    fullOutput,  // a regular file on standard input, standard output /dev/full
};

// A platform that leaves the session out, and why.
struct LeftOut {
    std::string platform;
    std::string reason;
};

struct SessionRow {
    std::string name;
    std::vector<std::string> arguments;
    std::optional<std::string> messageFile;  // the value of the message-file variable
    SessionInputKind inputKind = SessionInputKind::file;
    std::string input;
    std::vector<LeftOut> leftOut;
};

// A session shows as its name in a test's output, not as its bytes.
inline void PrintTo(const SessionRow& session, std::ostream* out) { *out << session.name; }

struct SessionTable {
    std::vector<SessionRow> sessions;
    std::vector<std::string> problems;  // each names the line and what is wrong with it
};

// Where the table's files live: the table itself, the message files and the
// inputs that have a file of their own, and the shipped message file.
struct SessionFiles {
    std::string table;
    std::string messageFiles;
    std::string inputs;
    std::string shippedMessageFile;
};

// The folders of the source tree the tests were built from.
SessionFiles sourceSessionFiles();

// The input bytes that the escapes stand for: \r \n \t \\ \| and \xHH; an
// empty result and a problem for any other escape.
std::string decodeEscapedBytes(std::string_view escaped, std::string& problem);

// One line of the table (not a comment, not empty) as a session, or a problem.
SessionTable readSessionTableText(std::string_view text, const SessionFiles& files);
SessionTable readSessionTable(const SessionFiles& files);

// Every kind with every operand on its own, every kind's operands in one
// session, and the sweep of them all.
std::vector<SessionRow> generatedSessions(const SessionFiles& files);

// The table's rows, then the generated sessions; problems include duplicate names.
SessionTable everySession(const SessionFiles& files);

// The sweep's input: each kind with every operand, then 0, lines ended by CR LF.
std::string sweepInput();

// The reason the session is left out on a platform that goes by any of the
// blank-separated names (ZENTOB_PLATFORM), or none.
std::optional<std::string> leftOutReason(const SessionRow& session, std::string_view platformNames);

ProcessResult runSession(const SessionRow& session);

// The three parts that a digest is kept of, by the name sha256sum shows:
// NAME.in, NAME.out and NAME.err (standard error, then the exit code and LF).
struct SessionPart {
    std::string fileName;
    std::string bytes;
};
std::vector<SessionPart> sessionParts(const SessionRow& session, const ProcessResult& result);

}  // namespace zentob::testing
