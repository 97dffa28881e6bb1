// The replay's play for WASI: the write log on standard input, its requests
// issued again through the WASI host that runs this module, as the program's
// are. Timed by sweep_time.mjs beside the module, it is the floor of the
// module's sweep under that host; its time includes reading the log, which
// the program does not pay.
#include "play.hpp"

int main() { return replay::playWriteLog(0); }
