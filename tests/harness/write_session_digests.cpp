// Runs every session of the session table and writes the digests that
// zentob_session_digests_e2e_test compares with, as sha256sum writes them, on
// standard output. scripts/refresh-session-digests.sh runs it against the
// release build; nothing else should.
#include <iostream>

#include "harness/session_table.hpp"
#include "harness/sha256.hpp"

int main() {
    using namespace zentob::testing;
    const SessionTable table = everySession(sourceSessionFiles());
    for (const std::string& problem : table.problems) std::cerr << problem << "\n";
    if (!table.problems.empty()) return 1;
    for (const SessionRow& session : table.sessions) {
        const ProcessResult result = runSession(session);
        if (result.timedOut || result.signalNumber != 0) {
            std::cerr << session.name << ": timed out or ended by signal " << result.signalNumber << "\n";
            return 1;
        }
        for (const SessionPart& part : sessionParts(session, result)) {
            std::cout << sha256Hex(part.bytes) << "  " << part.fileName << "\n";
        }
    }
    return 0;
}
