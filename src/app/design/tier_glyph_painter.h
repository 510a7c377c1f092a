#pragma once

#include "protocol/league_info.h"

#include <QImage>
#include <QString>

namespace tolvera {

// The bold font that holds the chess symbols the tier glyphs use.
inline constexpr const char* tierGlyphFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// "king-28.0-21.0": the cache key of a glyph picture.
[[nodiscard]] QString tierSymbolKey(LeagueTier tier, double size, double glyphSize);

// A size x size point picture (three pixels per point) of the tier glyph fitted by its inked bounds into a
// glyphSize box and centred; black on transparent, so only its alpha counts and the caller tints it.
// Rendered once per key for the whole process. A null image means the picture could not be made (the
// caller shows its fallback symbol); that result is not kept, so the next call tries again.
[[nodiscard]] QImage tierSymbolImage(LeagueTier tier, double size, double glyphSize);

} // namespace tolvera
