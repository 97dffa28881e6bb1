#pragma once
// Issuing a write log's requests again, and nothing else: the floor for a
// whole session, natively (zentob_replay play) and under a WASI host
// (bench/wasm/replay_play.cpp).

namespace replay {

// Reads the write log whole from the descriptor into one buffer, then issues
// its requests from it in place, through the C library's write, as the
// program's requests are. 0, or 2 for a log that cannot be read or is cut short.
int playWriteLog(int descriptor);

}  // namespace replay
