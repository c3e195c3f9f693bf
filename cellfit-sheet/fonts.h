// The fonts cellfit-sheet draws, each read into a buffer of its own that this unit keeps
// for the run.
#pragma once

#include "companion/load_font.h"
#include "companion/redraw_font.h"
#include "font/scale.h"

namespace cellfit {

// The font at `path`, the run's one font or a comparison's new one (of a codepage file,
// the one of `codepageHeight`; an X font made a console font like the font `like` names,
// where it is not null), scaled by `scale` as cellfit-psf --scale scales it, or, where
// `redraw` has a height, redrawn in that cell as cellfit-psf --redraw draws it by default, as
// long as its glyphs are within what a picture can hold.
LoadedFont loadDrawable(const char* path, unsigned codepageHeight, const char* like, Scale scale,
                        RedrawCell redraw);

// The old font of a comparison, as loadDrawable reads and scales or redraws the one font
// drawn, into buffers of its own, so that both are in hand.
LoadedFont loadOldDrawable(const char* path, unsigned codepageHeight, const char* like, Scale scale,
                           RedrawCell redraw);

} // namespace cellfit
