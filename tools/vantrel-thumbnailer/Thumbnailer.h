// vantrel-thumbnailer -s SIZE INPUT OUTPUT: the command line of a freedesktop thumbnailer. The first page
// of a document (".vtl") or a template palette laid out as a page (".vtp") is drawn through Korrin's
// scaled path and written to OUTPUT as a PNG whose longer side is SIZE pixels.
#pragma once

#include "imaging/LinearBitmap.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace vt {

// The thumbnail of the file: the page Korrin fits into size x size, without the margins beside it, in
// 24 bits. Raises an Exception with the code table's text when the file cannot be drawn.
TLinearBitmap MakeThumbnail(const std::string& fileName, int size);

// The whole program: arguments without the program name. On failure one line "vantrel-thumbnailer: ..."
// goes to err, OUTPUT is left as it was, and the result is 1.
int RunThumbnailer(const std::vector<std::string>& args, std::ostream& err);

} // namespace vt
