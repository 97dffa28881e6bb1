#pragma once
// The search as the dialogue runs it: a blank line and the header, the rows,
// and a closing blank line on the console.

namespace zentob::dialogue {

void runSearch(double target);

}  // namespace zentob::dialogue
