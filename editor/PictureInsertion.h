// New objects made from outside data: pictures from files, and pictures, metafiles and text from the
// clipboard, sized as the canvas shows them at 100 %.
//
// Sizes are computed in 64 bits from what the data says and refused ("Invalid picture size") when they
// are zero or negative or the object would reach beyond the coordinates of the document: a bitmap is
// width x 64008 / screen pixels per inch by height x 64008 / screen pixels per inch document units, a
// metafile its frame in hundredths of a millimetre x 2520 / 100, a text what its lines measure in the
// document's font, divided by the screen's scale.
//
// Pictures from files are read by the image library's handlers. The side settings of the readers that a
// file may use (the PNG reader's alpha channel, the icon handler's chooser) are set for that one load and
// restored on every path, and what a PNG file said is cleared before each load, so that it never applies
// to a later picture of another format. A PNG's alpha channel, or the transparent colour of its palette,
// gray level or colour, becomes the bitmap object's mask, always of the picture's size.
#pragma once

#include "imaging/ICOLoader.h"
#include "model/Geometry.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vt {

class TBaseObject;
class TBitmapObject;
class TLinearBitmap;
class TMetafile;
class TMetafileObject;
class TTextObject;

// The rectangle of a new object of width x height document units whose top-left corner is topLeft.
TRect NewObjectRect(TPoint topLeft, int64_t width, int64_t height);
// p with each coordinate rounded toward zero to a multiple of the grid (a spacing below 1 counts as 1).
TPoint GridCorner(TPoint p, TPoint grid);
// Document units of a number of screen pixels at 100 %.
int64_t BitmapUnits(int64_t pixels, int pixelsPerInch);

std::unique_ptr<TBitmapObject> NewBitmapObject(const TLinearBitmap& picture, const TLinearBitmap* mask,
                                               TPoint topLeft, int pixelsPerInch);
std::unique_ptr<TMetafileObject> NewMetafileObject(const TMetafile& metafile, TPoint topLeft);

// The mask of a picture whose file names a transparent colour (PNG, read without alpha samples): 0 where
// a pixel has it, 255 elsewhere. The colour is a palette index or gray level for 8-bit pictures, a 16-bit
// level for 16-bit gray ones and 0x00BBGGRR for 24-bit ones. None when no pixel has it.
std::unique_ptr<TLinearBitmap> TransparentColorMask(const TLinearBitmap& picture, int32_t transparentColor);

// A picture file as a new object at topLeft: enhanced and Windows metafiles (by extension) as metafile
// objects, every other format the image library reads as a bitmap object with its mask. chooser picks
// the image of icon files that hold several. Named after the class and the file's name.
std::unique_ptr<TBaseObject> PictureObjectFromFile(const std::string& fileName, TPoint topLeft, int pixelsPerInch,
                                                   const TIconChooser& chooser);

// Pictures and metafiles in the clipboard's formats: bytes of a picture file of the given registry format
// ("PNG", "BMP", ...), or of a metafile. The readers' errors pass on.
std::unique_ptr<TBitmapObject> BitmapObjectFromBytes(std::span<const uint8_t> bytes, const std::string& format,
                                                     TPoint topLeft, int pixelsPerInch);
std::unique_ptr<TMetafileObject> MetafileObjectFromBytes(std::span<const uint8_t> bytes, TPoint topLeft);

// Plain text as the markup of a text object: every line break (CR LF, CR or LF) becomes the new-line code,
// and the characters are stored in the document's code page. Replaced tells that some characters had no
// place in it and were stored as "?".
struct TMarkupText {
  std::string Markup;
  bool Replaced = false;
};
TMarkupText MarkupOfPlainText(const QString& text);

// A text object with the class's own style, as large as its text measures in font at scale (pixels per
// document unit, the canvas's at 100 %).
std::unique_ptr<TTextObject> NewTextObject(const std::string& markup, TPoint topLeft, const TFont& font, double scale);

} // namespace vt
