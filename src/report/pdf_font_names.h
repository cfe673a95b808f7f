// The names of the fonts a PDF embeds as subsets. The toolkit's PDF writer embeds only the
// glyphs a document uses and tags the font descriptor's name as a subset ("QYAAAA+DejaVuSans"),
// but names the font itself without the tag; readers, and a laboratory's document checks,
// then take the font for a whole one embedded. This gives the fonts their tagged names.
#pragma once

#include <string>

namespace talvex {

// The document with each composite font (Type0 and its CIDFontType2) named as its descriptor
// names it when that name carries a subset tag, and the cross-reference table moved to
// match. A document that is not laid out as the toolkit writes it (one cross-reference
// table, the font dictionaries at the start of their objects) comes back unchanged.
std::string with_subset_font_names(std::string pdf);

} // namespace talvex
