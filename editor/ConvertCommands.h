// Convert to polygon and Convert to metafile.
//
// Convert to polygon turns every selected group of connected straight lines and every selected closed
// curve into a polygon in its place. All conversions are made before the layer changes: when one of them
// fails, its message is shown and the layer stays as it was; when all succeed, they form one undo step.
//
// Convert to metafile draws the selected objects, as output rendering draws them, into a metafile
// recorded at 1200 dots per inch, and puts one metafile object in their place on top. Its rectangle is
// the selection's visual bounds grown by one such dot (53 units) on every side, which is where the
// metafile's one-pixel margin lies.
#pragma once

namespace vt {

struct TCommandParts;

void MakePolygonActionExecute(const TCommandParts& parts);
void MakeMetafileActionExecute(const TCommandParts& parts);

} // namespace vt
