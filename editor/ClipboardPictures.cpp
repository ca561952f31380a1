/*
 * Turns a selection record into picture files. The constructor loads the record once to measure
 * it, which settles size_ and fits_; each picture call then loads it again into its own TScene and
 * draws that, so no drawing leaves a trace in the next. The four formats share one size and one
 * origin. The picture methods do not test fits_, so Fits has to be asked first.
 */
#include "editor/ClipboardPictures.h"

#include "export/BandedPicture.h"
#include "export/PageExport.h"
#include "export/VectorOutput.h"
#include "foundation/Errors.h"
#include "foundation/MemStream.h"
#include "foundation/MemStreamBytes.h"
#include "foundation/Rounding.h"
#include "model/DiagramContainer.h"
#include "render/RenderModes.h"

#include <cmath>

namespace vt {

namespace {

constexpr double UnitsPerInch = 64008;
constexpr double MillimetresPerInch = 25.4;
// One pixel of room on each side.
constexpr double Border = 2;

// The copied objects alone in a document of their own, on its one layer.
struct TScene {
  TDiagramContainer Document;
  TDrawContext Context;

  TScene(const std::vector<uint8_t>& record, const TClipboardPictureSetup& setup, const TRect& bounds)
  {
    Document.Shadows = setup.Shadows;
    TMemBlockStream stream(static_cast<const void*>(record.data()), int64_t(record.size()));
    Layer().LoadAndSelect(stream);
    Layer().DeselectAll();
    Context.ScaleX = Context.ScaleY = setup.Scale;
    Context.Mode = rmOutput;
    Context.DefaultFont = &setup.Font;
    Context.Document = &Document;
    // The origin cancels the scaled corner: with Left 1000 and Scale 0.1 it is 1 - 100 = -99,
    // which puts the left edge at 100 - 99 = 1.
    Context.OriginX = 1 - RoundInt(bounds.Left * setup.Scale);
    Context.OriginY = 1 - RoundInt(bounds.Top * setup.Scale);
  }

  TDiagramPage& Page() { return *Document[0]; }
  TDiagramLayer& Layer() { return *Page()[0]; }
};

TRect ObjectsBounds(const std::vector<uint8_t>& record)
{
  TDiagramLayer layer;
  TMemBlockStream stream(static_cast<const void*>(record.data()), int64_t(record.size()));
  layer.LoadAndSelect(stream);
  return layer.GetObjectsBounds();
}

} // namespace

// bounds_ is measured from record_, not from the moved-out parameter, so record_ must stay
// declared before bounds_.
TClipboardPictures::TClipboardPictures(std::vector<uint8_t> record, const TClipboardPictureSetup& setup)
    : record_(std::move(record)), setup_(setup), bounds_(ObjectsBounds(record_))
{
  const double extra = setup.Shadows ? ShadowOffset : 0;
  // Taken in double because the difference of two 32-bit edges can overflow. A width of 1000 units
  // at Scale 0.1 without shadows gives 100 + 2 = 102 pixels.
  const double width = std::nearbyint((double(bounds_.Right) - bounds_.Left + extra) * setup.Scale) + Border;
  const double height = std::nearbyint((double(bounds_.Bottom) - bounds_.Top + extra) * setup.Scale) + Border;
  try {
    size_ = CheckedPictureSize(width, height);
    fits_ = true;
  } catch (const Exception&) {
    fits_ = false;
  }
}

std::vector<uint8_t> TClipboardPictures::Svg() const { return Vector(TVectorFormat::Svg); }
std::vector<uint8_t> TClipboardPictures::Emf() const { return Vector(TVectorFormat::Emf); }
std::vector<uint8_t> TClipboardPictures::Png() const { return Bitmap("PNG"); }
std::vector<uint8_t> TClipboardPictures::Bmp() const { return Bitmap("BMP"); }

std::vector<uint8_t> TClipboardPictures::Vector(TVectorFormat format) const
{
  TScene scene(record_, setup_, bounds_);
  // Pixels per inch, from which the page gets its physical size: 192 pixels at 96 dpi are 50.8 mm.
  const double dpi = setup_.Scale * UnitsPerInch;
  const TVectorPage page{size_, dpi, size_.Width * MillimetresPerInch / dpi, size_.Height * MillimetresPerInch / dpi,
                         "Vantrel"};
  return PaintVectorPicture(format, page, [&](TCanvas& canvas) { DrawPagePasses(scene.Page(), canvas, scene.Context); });
}

std::vector<uint8_t> TClipboardPictures::Bitmap(const char* format) const
{
  TScene scene(record_, setup_, bounds_);
  const TLinearBitmap picture = RenderPictureInBands(scene.Page(), scene.Context, size_, setup_.Antialias);
  TMemStream file;
  picture.SaveToStream(file, format);
  return MemStreamBytes(file);
}

} // namespace vt
