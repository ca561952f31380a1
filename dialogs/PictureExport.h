// Writing an object's picture to a file of the user's choosing, in the format the file's extension names.
//
// Both write through SaveFileSafely: a failed export leaves a file of that name as it was. Neither changes
// what it exports; a metafile in the other format than the one asked for is converted on a copy, so the
// bytes the object keeps (and saves in the document) stay exactly the ones it was given.
#pragma once

#include <string>

namespace vt {

class TLinearBitmap;
class TMetafile;

// The picture in the format of fileName's extension. A mask is written as the picture's alpha channel
// where the format can hold one (PNG); elsewhere the picture is written without it.
void ExportPicture(const TLinearBitmap& picture, const TLinearBitmap* mask, const std::string& fileName);

// The metafile as an enhanced metafile when the extension is "emf" (in any case), else as a Windows
// metafile. A metafile of the other format is replayed into a new one of the format asked for, at its own
// size; a Windows metafile cannot hold everything an enhanced one can (see platform/WmfRecorder.h).
void ExportMetafile(const TMetafile& metafile, const std::string& fileName);

} // namespace vt
