#pragma once
// CHBFTouchableFont: the bitmap font the displays draw with, the same as
// CHBFBitmapFont; LoadTouchableFont finds one along the data-file search path.

#include <QString>
#include <memory>

#include "common/environment.h"
#include "common/searchpath.h"
#include "fonts/hbfbitmapfont.h"

class CHBFTouchableFont : public CHBFBitmapFont {
  public:
    using CHBFBitmapFont::CHBFBitmapFont;
};

// The first font named `fileName` that opens in a directory of the search path,
// set to draw with SRCAND (glyphs darken the target and leave it unchanged
// elsewhere), without large glyphs (the font choice gives them); null when
// none opens.
std::unique_ptr<CHBFTouchableFont> LoadTouchableFont(
    const QString& fileName, const SearchPath& path = ProcessEnvironment().searchPath);
