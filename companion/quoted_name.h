// How a message shows a file name or an operand, as coreutils shows one (its
// shell-escape style): as it is where that is unambiguous, else quoted so that it can be
// pasted into a shell: ' 14', '', "it's", 'a'$'\n''b'.
#pragma once

#include <cstddef>

namespace cellfit {

// `name` as a message shows it, into `text` of `room` bytes; cut short where it does not fit.
void quoteName(const char* name, char* text, std::size_t room);

} // namespace cellfit
