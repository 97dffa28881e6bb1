#pragma once
// Start-up cost: the time from starting a program to the first byte it writes
// to standard output (a pipe), over several runs.

#include <vector>

namespace replay {

// Microseconds per run; empty when the program could not be started or wrote
// nothing. The program inherits standard input and standard error.
std::vector<double> timesToFirstByte(int runs, char* const* argv);

}  // namespace replay
