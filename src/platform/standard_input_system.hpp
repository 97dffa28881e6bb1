#pragma once
// What each system provides beneath StandardInput: the kind of handle standard
// input is, and its reads and repositioning. The buffering above them is the
// same on every system.

#include <cstddef>

#include "platform/console_handles.hpp"

namespace zentob::platform::system {

// Never Kind::unbound.
StandardInput::Kind standardInputKind();

// One read of at most `count` bytes as the system delivers them; an interrupted
// call is retried, a pipe whose writer has gone is the end of input.
ReadResult readStandardInput(char* destination, std::size_t count);

// The next line the terminal's own line input hands over, at most
// StandardInput::longestTypedLine bytes as typed, ended by CR LF when the user
// ended it; `capacity` is at least StandardInput::readAheadCapacity.
ReadResult readTypedLine(char* destination, std::size_t capacity);

// Moves a regular file on standard input back by `count` bytes.
bool stepBackStandardInput(std::size_t count);

}  // namespace zentob::platform::system
