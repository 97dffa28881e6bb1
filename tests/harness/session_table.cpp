/*
 * Builds the list of sessions to run, partly from a text table and partly from computed operands,
 * then runs a session and splits its result into named parts. Each table line is cut into fields
 * first and decoded afterwards, since an escaped bar must not end a field. The readers of one line
 * share a problem string: once it is filled, the row is dropped and the text joins the table's
 * problems, so a bad line is reported and the others still load. everySession joins both sources
 * and checks that names are unique across them.
 */
#include "harness/session_table.hpp"

#include <fstream>
#include <set>
#include <sstream>

#include "approx/every_target_operand.hpp"

namespace zentob::testing {

namespace {

// A message file that does not exist: the reports then never depend on what a machine holds.
const char* const missingMessageFile = "/nonexistent/zentob-tests/vexlon.err";

// The flag is needed because an empty file and one that cannot be opened both give an empty
// string.
std::string readWholeFile(const std::string& path, bool& found) {
    std::ifstream file(path, std::ios::binary);
    found = static_cast<bool>(file);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The fields between unescaped "|"; an escaped one stays escaped for decoding.
std::vector<std::string> splitFields(std::string_view line) {
    // Starting with one empty field makes n separators give n + 1 fields: "a||b" becomes "a", ""
    // and "b".
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '|') {
            fields.emplace_back();
            continue;
        }
        fields.back() += line[i];
        // The character after a backslash is taken along unexamined, so an escaped bar stays in
        // its field, while a bar after an escaped backslash does separate.
        if (line[i] == '\\' && i + 1 < line.size()) fields.back() += line[++i];
    }
    return fields;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream list(text);
    std::vector<std::string> found;
    for (std::string word; list >> word;) found.push_back(word);
    return found;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text of blanks only must be caught first, as substr would throw at position npos.
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The name becomes the stem of the part names in sessionParts, hence the narrow character set.
bool isSessionName(const std::string& name) {
    if (name.empty()) return false;
    for (const char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    return true;
}

// "missing" and "shipped" are reserved words; other text names a file in the messageFiles
// directory. A slash is refused to keep the name inside it, and an empty field because it would
// name the directory itself. The path is returned even on failure, since the filled problem makes
// the caller drop the row.
std::optional<std::string> messageFileOf(const std::string& field, const SessionFiles& files, std::string& problem) {
    if (field == "missing") return std::string(missingMessageFile);
    if (field == "shipped") return files.shippedMessageFile;
    const std::string path = files.messageFiles + "/" + field;
    bool found = false;
    readWholeFile(path, found);
    if (!found || field.empty() || field.find('/') != std::string::npos) problem = "no message file " + path;
    return path;
}

std::optional<SessionInputKind> inputKindOf(const std::string& field) {
    if (field == "file") return SessionInputKind::file;
    if (field == "pipe") return SessionInputKind::pipe;
    if (field == "full") return SessionInputKind::fullOutput;
    return std::nullopt;
}

// A leading "@" takes a file's bytes as they are, with no escapes decoded. Literal input that
// begins with that character can be written with \x40.
std::string inputOf(const std::string& field, const SessionFiles& files, std::string& problem) {
    if (field.empty() || field[0] != '@') return decodeEscapedBytes(field, problem);
    const std::string path = files.inputs + "/" + field.substr(1);
    bool found = false;
    std::string bytes = readWholeFile(path, found);
    if (!found) problem = "no input file " + path;
    return bytes;
}

// "platform: reason; platform: reason"
std::vector<LeftOut> leftOutOf(const std::string& field, std::string& problem) {
    std::vector<LeftOut> entries;
    std::istringstream list(field);
    // An empty field gives no entries, and a ";" at the very end adds none; but a blank after that
    // last ";" forms an entry of its own, which is refused.
    for (std::string entry; std::getline(list, entry, ';');) {
        // Only the first colon divides, so a reason may contain more of them. Without one, the
        // whole entry is taken as the platform and the empty reason gets it refused.
        const std::size_t colon = entry.find(':');
        const std::vector<std::string> platform = words(entry.substr(0, colon));
        const std::string reason = colon == std::string::npos ? "" : trimmed(entry.substr(colon + 1));
        if (platform.size() != 1 || reason.empty()) {
            problem = "a left-out entry is \"platform: reason\", not \"" + entry + "\"";
            return {};
        }
        entries.push_back({platform[0], reason});
    }
    return entries;
}

// The count is checked before the fields are indexed. After that the checks run on past a failure,
// so when several fields are wrong the last problem noted is the one reported. The message file
// and the input kind are compared untrimmed: a blank beside their bars makes them unknown.
std::optional<SessionRow> sessionOfLine(std::string_view line, const SessionFiles& files, std::string& problem) {
    const std::vector<std::string> fields = splitFields(line);
    if (fields.size() != 6) {
        problem = "6 fields separated by | expected, " + std::to_string(fields.size()) + " found";
        return std::nullopt;
    }
    SessionRow row;
    row.name = fields[0];
    if (!isSessionName(row.name)) problem = "the name \"" + row.name + "\" is not made of a-z, 0-9 and -";
    row.arguments = words(fields[1]);
    row.messageFile = messageFileOf(fields[2], files, problem);
    const std::optional<SessionInputKind> kind = inputKindOf(fields[3]);
    if (!kind) problem = "the input kind \"" + fields[3] + "\" is none of file, pipe, full";
    // The fallback only fills the place; an unknown kind has already set the problem that drops
    // the row.
    row.inputKind = kind.value_or(SessionInputKind::file);
    row.input = inputOf(fields[4], files, problem);
    row.leftOut = leftOutOf(fields[5], problem);
    if (!problem.empty()) return std::nullopt;
    return row;
}

SessionRow generatedSession(std::string name, std::optional<std::string> messageFile, SessionInputKind kind,
                            std::string input) {
    return SessionRow{std::move(name), {}, std::move(messageFile), kind, std::move(input), {}};
}

// Choice 3 with operand 4 gives "3\r\n4\r\n", the two answers of one calculation.
std::string choiceAndOperandLines(const TargetOperand& target) {
    return std::to_string(target.menuChoice()) + "\r\n" + std::to_string(target.operand) + "\r\n";
}

}  // namespace

SessionFiles sourceSessionFiles() {
    const std::string data = ZENTOB_SOURCE_DIR "/tests/data";
    return {data + "/sessions.txt", data + "/message-files", data + "/session-inputs",
            ZENTOB_SOURCE_DIR "/share/vexlon.err"};
}

std::string decodeEscapedBytes(std::string_view escaped, std::string& problem) {
    std::string bytes;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            bytes += escaped[i];
            continue;
        }
        // A backslash at the very end yields NUL, which matches no escape and so ends in the
        // problem below.
        const char next = i + 1 < escaped.size() ? escaped[++i] : '\0';
        if (next == 'r') bytes += '\r';
        else if (next == 'n') bytes += '\n';
        else if (next == 't') bytes += '\t';
        else if (next == '\\' || next == '|') bytes += next;
        else if (next == 'x' && i + 2 < escaped.size() && hexDigitValue(escaped[i + 1]) >= 0 &&
                 hexDigitValue(escaped[i + 2]) >= 0) {
            // \x41 gives 4 * 16 + 1 = 65. The index stands on the x here, so it skips the two
            // digits and the loop's own step moves past them.
            bytes += static_cast<char>(hexDigitValue(escaped[i + 1]) * 16 + hexDigitValue(escaped[i + 2]));
            i += 2;
        } else {
            problem = "an escape other than \\r \\n \\t \\\\ \\| \\xHH in \"" + std::string(escaped) + "\"";
            return {};
        }
    }
    return bytes;
}

SessionTable readSessionTableText(std::string_view text, const SessionFiles& files) {
    SessionTable table;
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Counted before comments and empty lines are skipped, so the number in a problem is the
        // line's place in the text.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::string problem;
        std::optional<SessionRow> row = sessionOfLine(line, files, problem);
        if (row) table.sessions.push_back(std::move(*row));
        else table.problems.push_back("line " + std::to_string(number) + ": " + problem);
    }
    return table;
}

SessionTable readSessionTable(const SessionFiles& files) {
    bool found = false;
    const std::string text = readWholeFile(files.table, found);
    SessionTable table = readSessionTableText(text, files);
    if (!found) table.problems.push_back("cannot read " + files.table);
    // An empty table is a problem in itself, or a run that tested nothing could pass. An
    // unreadable file therefore yields two entries.
    if (table.sessions.empty()) table.problems.push_back("no session in " + files.table);
    // Done last, so that the two entries added above get the file name as well.
    for (std::string& problem : table.problems) problem = files.table + ": " + problem;
    return table;
}

// All the calculations go into one run of the program, and the final choice 0 ends it.
std::string sweepInput() {
    std::string input;
    for (const TargetOperand& target : everyTargetOperand()) input += choiceAndOperandLines(target);
    return input + "0\r\n";
}

// Each target gets a session of its own, and neighbours with the same row are also gathered into
// one "-all" session. Choice 3 with operand 4 gives "c3-n4" with the input "3\r\n4\r\n0\r\n". The
// targets of a row must stand next to each other: a row that came back later would produce its
// "-all" name twice.
std::vector<SessionRow> generatedSessions(const SessionFiles& files) {
    std::vector<SessionRow> sessions;
    std::string kindInput;
    const std::vector<TargetOperand> targets = everyTargetOperand();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const TargetOperand& target = targets[i];
        const std::string choice = "c" + std::to_string(target.menuChoice());
        sessions.push_back(generatedSession(choice + "-n" + std::to_string(target.operand), missingMessageFile,
                                            SessionInputKind::file, choiceAndOperandLines(target) + "0\r\n"));
        kindInput += choiceAndOperandLines(target);
        // The test for the last target comes first, which keeps targets[i + 1] within the vector.
        if (i + 1 == targets.size() || targets[i + 1].row != target.row) {
            sessions.push_back(generatedSession(choice + "-all", files.shippedMessageFile, SessionInputKind::pipe,
                                                kindInput + "0\r\n"));
            kindInput.clear();
        }
    }
    sessions.push_back(generatedSession("sweep", missingMessageFile, SessionInputKind::file, sweepInput()));
    return sessions;
}

SessionTable everySession(const SessionFiles& files) {
    SessionTable table = readSessionTable(files);
    for (SessionRow& session : generatedSessions(files)) table.sessions.push_back(std::move(session));
    std::set<std::string> names;
    for (const SessionRow& session : table.sessions) {
        // A row written in the table can take a generated name such as "c3-n4", so the check runs
        // over both sources. The duplicate stays in the list; only the problem tells of it.
        if (!names.insert(session.name).second) table.problems.push_back("two sessions named " + session.name);
    }
    return table;
}

// platformNames is a list separated by blanks, and one exact match is enough. If several entries
// match, the first in the session's own order gives the reason; no value means the session is to
// be run.
std::optional<std::string> leftOutReason(const SessionRow& session, std::string_view platformNames) {
    const std::vector<std::string> names = words(std::string(platformNames));
    for (const LeftOut& entry : session.leftOut) {
        for (const std::string& name : names) {
            if (name == entry.platform) return "left out on " + name + ": " + entry.reason;
        }
    }
    return std::nullopt;
}

ProcessResult runSession(const SessionRow& session) {
    ProcessSpec spec;
    spec.arguments = session.arguments;
    spec.input = session.input;
    spec.messageFile = session.messageFile;
    // Sessions with full output also read from a regular file; they differ from the file kind only
    // in where standard output goes.
    spec.inputKind = session.inputKind == SessionInputKind::pipe ? InputKind::pipe : InputKind::regularFile;
    if (session.inputKind == SessionInputKind::fullOutput) spec.outputKind = OutputKind::devFull;
    // The sweep's 4 MB under an emulator (qemu, Wine) or valgrind on a loaded machine.
    spec.timeoutMilliseconds = 600000;
    return runZentob(spec);
}

// A child ended by a signal shows the exit code -1 in the last part.
std::vector<SessionPart> sessionParts(const SessionRow& session, const ProcessResult& result) {
    // Standard error followed by the exit code on a line of its own, as
    // `echo $? >>` writes it after a run by hand.
    return {{session.name + ".in", session.input},
            {session.name + ".out", result.out},
            {session.name + ".err", result.err + std::to_string(result.exitCode) + "\n"}};
}

}  // namespace zentob::testing
