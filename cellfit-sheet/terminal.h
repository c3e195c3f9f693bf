// What cellfit-sheet asks of the terminal it draws on: its width, and whether to colour.
#pragma once

#include "cellfit-sheet/options.h"

#include <cstddef>

namespace cellfit {

// The widest terminal drawn for, in characters.
constexpr std::size_t maxColumns = 1024;

// The terminal's width in characters: that of standard output, standard error or the
// controlling terminal, the first that is one, so that a pipe into a pager still fits; or
// COLUMNS, or 80; at most maxColumns.
std::size_t terminalColumns();

// Whether what a comparison lost is drawn in red: as `colour` says, or, for Auto, where
// standard output is a terminal and NO_COLOR is not set.
bool colourWanted(Colour colour);

} // namespace cellfit
