#include "plugin/KorrinImage.h"

#include "export/PageExport.h"
#include "export/PaletteDocument.h"
#include "foundation/Errors.h"
#include "foundation/InputLimits.h"
#include "foundation/TextFormat.h"
#include "model/DiagramContainer.h"
#include "model/TemplateObjects.h"
#include "platform/GuiSession.h"
#include "render/FastBitmap.h"
#include "render/RenderModes.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace vt {

namespace {

constexpr double UnitsPerInch = 64008;

enum : int32_t { ResultOk = 0, ResultMissingFile = 2, ResultFailure = 3 };

// Raised for the failures the document model does not raise itself; all of them end as result 3.
class EKorrinFailure : public Exception {
public:
  EKorrinFailure() : Exception("Korrin cannot draw the file") {}
};

// Text needs a GUI application. A host without one of its own (a plain C program) gets an offscreen one,
// whose notes on standard error are none of the host's business; a host's own application is left alone,
// and one that is not a GUI application cannot be drawn with.
void StartGuiApplication()
{
  static std::mutex starting;
  const std::lock_guard lock(starting);
  if (QCoreApplication::instance() == nullptr) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    EnsureGuiApplication();
  }
  if (!GuiApplicationRuns()) throw EKorrinFailure();
}

bool FileExists(const char* fileName)
{
  struct stat info {};
  return ::stat(fileName, &info) == 0;
}

struct TLoadedFile {
  TDiagramContainer Document;
  TColor Background = clWhite;
};

// Reads the file into a document whose first page is to be drawn, with the background rectangle beneath
// everything in the global layer.
void LoadFile(const char* fileName, const char* extension, bool natural, TLoadedFile& file)
{
  TDiagramContainer& doc = file.Document;
  if (std::strcmp(extension, "VTP") == 0) {
    TTemplateSheet sheet;
    sheet.LoadFromFile(fileName);
    sheet.PlaceOnPage(*doc[0]);
    file.Background = KorrinButtonFaceColor;
  } else {
    doc.LoadFromFile(fileName);
    file.Background = natural ? clWhite : KorrinScaledPageColor;
  }
  if (doc.Count() == 0) throw EKorrinFailure();
  InsertPageBackground(doc, file.Background);
}

// ceil, but a product that misses an integer by rounding noise alone counts as that integer.
int64_t PixelsCovering(double extent)
{
  return int64_t(std::ceil(extent - 1e-7));
}

// A picture of no pixels is a failure of its own; one beyond the picture limit raises.
void CheckPictureExtent(int64_t width, int64_t height)
{
  if (width <= 0 || height <= 0) throw EKorrinFailure();
  CheckPictureSize(width, height);
}

struct TRenderPlan {
  double Scale = 0;     // pixels per document unit of the drawing
  int64_t Width = 0;    // the drawing's size
  int64_t Height = 0;
  int Supersampling = 1;
};

TRenderPlan PlanRendering(const TDiagramPage& page, bool natural, int32_t width, int32_t height)
{
  if (page.Width <= 0 || page.Height <= 0) throw EKorrinFailure();
  TRenderPlan plan;
  if (natural) {
    plan.Scale = KorrinPixelsPerInch / UnitsPerInch;
    plan.Width = PixelsCovering(double(page.Width) * KorrinPixelsPerInch / UnitsPerInch);
    plan.Height = PixelsCovering(double(page.Height) * KorrinPixelsPerInch / UnitsPerInch);
  } else {
    CheckPictureExtent(width, height);
    plan.Supersampling = width < 40 ? 4 : width < 200 ? 2 : 1;
    const double fit = std::min(double(height) / page.Height, double(width) / page.Width);
    plan.Scale = fit * plan.Supersampling;
    plan.Width = PixelsCovering(page.Width * plan.Scale);
    plan.Height = PixelsCovering(page.Height * plan.Scale);
  }
  CheckPictureExtent(plan.Width, plan.Height);
  return plan;
}

// The page's layers, drawn plainly in mode 2 onto a white bitmap. Of 32 bits, though only three bytes are
// kept: the platform paints 32-bit pixels far faster than 24-bit ones.
TFastBitmap DrawPage(TDiagramContainer& doc, const TRenderPlan& plan)
{
  const TFont font = DocumentFont(doc);
  TDrawContext context;
  context.ScaleX = context.ScaleY = plan.Scale;
  context.Mode = rmOtherLayers;
  context.DefaultFont = &font;
  context.PageIndex = 0;
  context.Document = &doc;
  TFastBitmap drawing(int32_t(plan.Width), int32_t(plan.Height), 32, clWhite);
  {
    // The canvas must be gone before the pixels are read.
    const std::unique_ptr<TCanvas> canvas = drawing.CreateCanvas();
    doc[0]->DrawLayers(*canvas, context);
  }
  return drawing;
}

void CopyNatural(const TFastBitmap& drawing, TKorrinPicture& picture)
{
  picture.Pixels.New(drawing.Width(), drawing.Height(), 0, pf24bit);
  for (int32_t y = 0; y < drawing.Height(); ++y) {
    const uint8_t* from = drawing.Row(y);
    uint8_t* to = picture.Pixels.ScanLine(y);
    for (int32_t x = 0; x < drawing.Width(); ++x, from += 4, to += 3) std::memcpy(to, from, 3);
  }
  picture.PageArea = {0, 0, drawing.Width(), drawing.Height()};
}

// The drawing reduced by averaging s x s blocks (the full blocks only) into the centre of a white
// width x height picture.
void ReduceIntoFrame(const TFastBitmap& drawing, int s, int32_t width, int32_t height, TKorrinPicture& picture)
{
  const int32_t pageWidth = drawing.Width() / s;
  const int32_t pageHeight = drawing.Height() / s;
  const int32_t left = (width - pageWidth) / 2;
  const int32_t top = (height - pageHeight) / 2;
  picture.Pixels.New(width, height, 0, pf32bit);
  picture.Pixels.Fill(0xFF);
  picture.PageArea = {left, top, left + pageWidth, top + pageHeight};
  const int area = s * s;
  for (int32_t y = 0; y < pageHeight; ++y) {
    uint8_t* to = picture.Pixels.ScanLine(top + y) + size_t(left) * 4;
    for (int32_t x = 0; x < pageWidth; ++x, to += 4) {
      int sums[3] = {0, 0, 0};
      for (int dy = 0; dy < s; ++dy) {
        const uint8_t* from = drawing.Row(y * s + dy) + size_t(x) * s * 4;
        for (int dx = 0; dx < s; ++dx, from += 4)
          for (int c = 0; c < 3; ++c) sums[c] += from[c];
      }
      for (int c = 0; c < 3; ++c) to[c] = uint8_t((sums[c] + area / 2) / area);
    }
  }
}

} // namespace

int32_t RenderKorrinPicture(const char* fileName, const char* extension, int32_t width, int32_t height,
                            TKorrinPicture& picture) noexcept
{
  if (!fileName) return ResultFailure;
  const bool natural = width < 0 || height < 0;
  try {
    std::optional<TLoadedFile> file;
    try {
      file.emplace();
      LoadFile(fileName, extension ? extension : "", natural, *file);
    } catch (...) {
      return FileExists(fileName) ? ResultFailure : ResultMissingFile;
    }
    const TRenderPlan plan = PlanRendering(*file->Document[0], natural, width, height);
    StartGuiApplication();
    const TFastBitmap drawing = DrawPage(file->Document, plan);
    if (natural)
      CopyNatural(drawing, picture);
    else
      ReduceIntoFrame(drawing, plan.Supersampling, width, height, picture);
    return ResultOk;
  } catch (...) {
    picture.Pixels.Dispose();
    return ResultFailure;
  }
}

const char* KorrinFilter() noexcept
{
  try {
    static const std::string filter =
        LookupString("Diagram (*.vtl)|*.vtl") + "|" + LookupString("Diagram template palette (*.vtp)|*.vtp");
    return filter.c_str();
  } catch (...) {
    return "";
  }
}

} // namespace vt
