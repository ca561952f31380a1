/*
 * Turns files, clipboard bytes and plain text into diagram objects that already have their bounds.
 * Each path reads or measures its data, converts the size to document units and passes it through
 * NewObjectRect, the one place where a size is refused, by an exception. Pictures from files also
 * go through the shared PNG reader, whose settings are changed for the load and put back by a
 * scope guard, so the mask has to be taken while that guard lives. Objects go to the caller as
 * unique_ptr and are not added to a layer here.
 */
#include "editor/PictureInsertion.h"

#include "foundation/CodePage.h"
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/TextFormat.h"
#include "imaging/BitmapLoader.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PNGLoader.h"
#include "objects/BitmapObject.h"
#include "objects/MetafileObject.h"
#include "objects/TextLayout.h"
#include "objects/TextObject.h"
#include "platform/Metafile.h"
#include "render/FastBitmap.h"
#include "render/RenderModes.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vt {

namespace {

constexpr int64_t UnitsPerInch = 64008;
// 25.2 units, which agrees with UnitsPerInch: an inch is 2540 hundredths of a millimetre, and 2540
// x 25.2 = 64008.
constexpr double UnitsPerHundredthMm = 2520.0 / 100;

// A size computed in floating point as whole document units; values beyond any coordinate (and those that
// are not numbers) stay beyond it, so that NewObjectRect refuses them.
int64_t WholeUnits(double value)
{
  // Written as a negated range test because a value that is not a number fails every comparison:
  // it lands here and gives 0. Too large a value gives 2^40, above the 32-bit limit, without the
  // undefined cast of an out-of-range double.
  if (!(value > -1e12 && value < 1e12)) return value > 0 ? int64_t{1} << 40 : 0;
  return int64_t(std::nearbyint(value));
}

// For one load through the registry: the PNG reader keeps the alpha channel, and nothing of an earlier
// PNG's side information is left to be taken for this picture. Both switch back when the load is over.
class TPngAlphaLoad {
public:
  TPngAlphaLoad() : png_(PngLoader()), wasOn_(png_.LoadAlpha())
  {
    png_.ResetImageInfo();
    png_.SetLoadAlpha(true);
  }
  ~TPngAlphaLoad()
  {
    png_.SetLoadAlpha(wasOn_);
    png_.ResetImageInfo();
  }
  TPngAlphaLoad(const TPngAlphaLoad&) = delete;
  TPngAlphaLoad& operator=(const TPngAlphaLoad&) = delete;

  // The mask the load delivered for picture: its alpha channel, else its transparent colour.
  std::unique_ptr<TLinearBitmap> Mask(const TLinearBitmap& picture)
  {
    std::unique_ptr<TLinearBitmap> alpha = png_.TakeAlphaChannel();
    // An alpha channel of another size cannot serve as this picture's mask; it is dropped and the
    // transparent colour is tried instead.
    if (alpha && alpha->Width() == picture.Width() && alpha->Height() == picture.Height()) return alpha;
    return TransparentColorMask(picture, png_.ImageInfo().TransparentColor);
  }

private:
  // Must stay declared before wasOn_, whose initializer reads the old setting through this
  // reference; members are initialized in the order of their declaration.
  TPNGLoader& png_;
  const bool wasOn_;
};

template <class T>
void AppendFileName(T& object, const std::string& fileName)
{
  // Only the last extension goes: "plan.old.png" adds " plan.old" to the name the object was
  // created with.
  const QString base = QFileInfo(QString::fromStdString(fileName)).completeBaseName();
  object.Name += " " + Utf8ToCp1252(base.toStdString());
}

} // namespace

TRect NewObjectRect(TPoint topLeft, int64_t width, int64_t height)
{
  constexpr int64_t Top = std::numeric_limits<int32_t>::max();
  // The sums are 64-bit, so they cannot wrap before they are compared; the narrowing casts below
  // rely on this check.
  if (width < 1 || height < 1 || topLeft.X + width > Top || topLeft.Y + height > Top) {
    throw Exception(
        FormatText(LookupString("Invalid object size: %s x %s"), {std::to_string(width), std::to_string(height)}));
  }
  return {topLeft.X, topLeft.Y, int32_t(topLeft.X + width), int32_t(topLeft.Y + height)};
}

TPoint GridCorner(TPoint p, TPoint grid)
{
  const int32_t gx = std::max(grid.X, 1), gy = std::max(grid.Y, 1);
  // Integer division drops the remainder: with a grid of 10, 37 becomes 30 and -37 becomes -30.
  return {p.X / gx * gx, p.Y / gy * gy};
}

int64_t BitmapUnits(int64_t pixels, int pixelsPerInch)
{
  // Multiplying first loses at most one fraction: 100 pixels at 96 per inch give 6400800 / 96 =
  // 66675, while dividing first would give 666 x 100 = 66600. A resolution below 1 counts as 1,
  // which avoids a division by zero.
  return pixels * UnitsPerInch / std::max(pixelsPerInch, 1);
}

std::unique_ptr<TBitmapObject> NewBitmapObject(const TLinearBitmap& picture, const TLinearBitmap* mask,
                                               TPoint topLeft, int pixelsPerInch)
{
  // Computed before the object is built, so a refused size throws with nothing constructed yet.
  const TRect bounds = NewObjectRect(topLeft, BitmapUnits(picture.Width(), pixelsPerInch),
                                     BitmapUnits(picture.Height(), pixelsPerInch));
  auto object = std::make_unique<TBitmapObject>(picture, mask);
  object->Bounds = bounds;
  return object;
}

std::unique_ptr<TMetafileObject> NewMetafileObject(const TMetafile& metafile, TPoint topLeft)
{
  const TRect bounds = NewObjectRect(topLeft, WholeUnits(metafile.WidthHundredthsMm() * UnitsPerHundredthMm),
                                     WholeUnits(metafile.HeightHundredthsMm() * UnitsPerHundredthMm));
  auto object = std::make_unique<TMetafileObject>(metafile);
  object->Bounds = bounds;
  return object;
}

std::unique_ptr<TLinearBitmap> TransparentColorMask(const TLinearBitmap& picture, int32_t transparentColor)
{
  if (transparentColor < 0 || !picture.Present()) return nullptr;
  const int width = picture.Width(), height = picture.Height();
  const auto isTransparent = [&](int x, int y) {
    const uint8_t* row = picture.ScanLine(y);
    switch (picture.PixelFormat()) {
      case pf8bit: return row[x] == transparentColor;
      // The low byte comes first: the bytes 0x34 0x12 are the level 0x1234.
      case pf16bitGray: return (row[2 * x] | row[2 * x + 1] << 8) == transparentColor;
      case pf24bit: return int32_t(picture.GetPixel(x, y)) == transparentColor;
      default: return false;
    }
  };
  auto mask = std::make_unique<TLinearBitmap>(width, pf8bit, height);
  mask->SetGrayPalette();
  bool any = false;
  for (int y = 0; y < height; ++y) {
    uint8_t* out = mask->ScanLine(y);
    for (int x = 0; x < width; ++x) {
      const bool hidden = isTransparent(x, y);
      out[x] = hidden ? 0 : 255;
      any = any || hidden;
    }
  }
  // A mask that hides nothing is dropped, so callers get null for a picture without transparent
  // pixels.
  return any ? std::move(mask) : nullptr;
}

std::unique_ptr<TBaseObject> PictureObjectFromFile(const std::string& fileName, TPoint topLeft, int pixelsPerInch,
                                                   const TIconChooser& chooser)
{
  const std::string ext = ExtractExtension(fileName);
  if (ext == "EMF" || ext == "WMF") {
    TMetafile metafile;
    metafile.LoadFromFile(fileName);
    auto object = NewMetafileObject(metafile, topLeft);
    AppendFileName(*object, fileName);
    return object;
  }
  // Both outlive the block below, which exists to end the reader settings as soon as the load is
  // over, also when it throws.
  TLinearBitmap picture;
  std::unique_ptr<TLinearBitmap> mask;
  {
    TPngAlphaLoad alpha;
    std::optional<TIconChoice> choice;
    if (chooser) choice.emplace(chooser);
    picture.LoadFromFile(fileName);
    // Has to happen inside the block: the guard's destructor resets the image information from
    // which the transparent colour is read.
    mask = alpha.Mask(picture);
  }
  auto object = NewBitmapObject(picture, mask.get(), topLeft, pixelsPerInch);
  AppendFileName(*object, fileName);
  return object;
}

std::unique_ptr<TBitmapObject> BitmapObjectFromBytes(std::span<const uint8_t> bytes, const std::string& format,
                                                     TPoint topLeft, int pixelsPerInch)
{
  TMemBlockStream stream(static_cast<const void*>(bytes.data()), int64_t(bytes.size()));
  TLinearBitmap picture;
  picture.LoadFromStream(stream, format);
  return NewBitmapObject(picture, nullptr, topLeft, pixelsPerInch);
}

std::unique_ptr<TMetafileObject> MetafileObjectFromBytes(std::span<const uint8_t> bytes, TPoint topLeft)
{
  return NewMetafileObject(TMetafile(std::vector<uint8_t>(bytes.begin(), bytes.end())), topLeft);
}

TMarkupText MarkupOfPlainText(const QString& text)
{
  QString lines = text;
  // The pair goes first; otherwise the CR and the LF of one Windows line break would count as two
  // breaks.
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const std::string utf8 = lines.toStdString();
  const std::string stored = Utf8ToCp1252(utf8);
  TMarkupText result;
  // Found by a round trip: a character without a place in the code page comes back different. The
  // comparison uses the text after its line breaks were unified, so these do not count as
  // replacements.
  result.Replaced = Cp1252ToUtf8(stored) != utf8;
  for (const char c : stored) {
    if (c == '\n') {
      // Two characters, a backslash and an n, not a line feed.
      result.Markup += "\\n";
    } else {
      result.Markup += c;
    }
  }
  return result;
}

std::unique_ptr<TTextObject> NewTextObject(const std::string& markup, TPoint topLeft, const TFont& font, double scale)
{
  // One pixel is enough, since the canvas serves only to measure the text and nothing is drawn on
  // it.
  TFastBitmap surface(1, 1, 32, clWhite);
  const std::unique_ptr<TCanvas> canvas = surface.CreateCanvas();
  TDrawContext context;
  context.ScaleX = context.ScaleY = scale;
  context.Mode = rmOutput;
  context.DefaultFont = &font;
  auto object = std::make_unique<TTextObject>(markup);
  TTextStyle style;
  // Taken from the new object, so that the text is measured with the alignment the object itself
  // has.
  style.HAlign = object->TextHAlign;
  style.VAlign = object->TextVAlign;
  TTextLayout layout(*canvas, context, style, {});
  // The results are in pixels at scale, and dividing by scale turns them into document units: 150
  // pixels at 0.0015 pixels per unit are 100000 units.
  layout.Measure(markup);
  // An empty text still gets an object the mouse can find.
  object->Bounds = NewObjectRect(topLeft, std::max<int64_t>(1, WholeUnits(double(layout.WidestLine()) / scale)),
                                 std::max<int64_t>(1, WholeUnits(double(layout.TotalHeight()) / scale)));
  return object;
}

} // namespace vt
