// Reading the `height` argument: decimal text that must come to 4 to 32 scan lines.
#pragma once

namespace cellfit {

// Reads text as C's atoi does: optional leading white space, an optional sign, then the
// decimal digits up to the first other character; no digits gives 0. A value outside
// minNewHeight..maxNewHeight, however many digits it has, comes back as
// minNewHeight - 1 or maxNewHeight + 1, so it can never wrap into the range.
int parseHeight(const char* text);

} // namespace cellfit
