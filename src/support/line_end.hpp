#pragma once
// The CR LF owed on standard output since the console output was first used:
// every record starts with its own line advance, so the last line is ended only
// once, by whichever end of the program comes first.

namespace zentob::support {

void armPendingLineEnd();

// Clears the owed line end and writes it as one request. True when nothing was
// owed or the whole CR LF was written. Safe to call from the break handler.
bool endPendingLine();

}  // namespace zentob::support
