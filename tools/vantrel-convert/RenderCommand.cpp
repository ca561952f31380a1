// vantrel-convert render IN -o OUT [--page N] [--dpi D] [--no-antialias]: one page of a document as a
// picture, drawn as pages are exported (output mode, white page): a raster picture antialiased unless
// switched off, or a vector drawing (EMF, SVG, PDF) drawn plainly with the same passes.
#include "export/ImageOutput.h"
#include "export/PageExport.h"
#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "imaging/BitmapLoader.h"
#include "model/DiagramContainer.h"
#include "platform/GuiSession.h"
#include "render/PageRenderer.h"
#include "tools/vantrel-convert/Subcommand.h"

#include <QtGlobal>

#include <charconv>
#include <cmath>
#include <optional>

namespace vt {

namespace {

int RunRender(std::span<const std::string> args, std::ostream& out);

const TSubcommand Render{
    "render", "IN -o OUT [--page N] [--dpi D] [--no-antialias]",
    "draw page N (1-based, default 1) of the document IN in output mode at D dots per inch (default 96)\n"
    "on a white page, and save it as OUT in the format of OUT's extension: a picture (PNG, BMP, JPEG,\n"
    "...) smoothed by the antialiasing renderer unless --no-antialias draws it plainly, or a vector\n"
    "drawing, always plain: EMF or SVG of the page's size in pixels at D, or PDF of one page of the\n"
    "page's size in millimetres",
    RunRender};
const TSubcommandRegistrar registrar{Render};

constexpr double DefaultDpi = 96;

struct TRenderOptions {
  std::string Input;
  std::string Output;
  int Page = 1;
  double Dpi = DefaultDpi;
  bool Antialias = true;
};

template <class T>
std::optional<T> ParseNumber(const std::string& text)
{
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

TRenderOptions ParseOptions(std::span<const std::string> args)
{
  TRenderOptions options;
  const auto valueOf = [&](size_t& i) -> const std::string& {
    if (i + 1 >= args.size()) throw EUsageError(args[i] + " needs a value");
    return args[++i];
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-o") {
      options.Output = valueOf(i);
    } else if (arg == "--page") {
      const auto page = ParseNumber<int>(valueOf(i));
      if (!page || *page < 1) throw EUsageError("--page expects a page number from 1");
      options.Page = *page;
    } else if (arg == "--dpi") {
      const auto dpi = ParseNumber<double>(valueOf(i));
      if (!dpi || !std::isfinite(*dpi) || *dpi <= 0) throw EUsageError("--dpi expects a positive number");
      options.Dpi = *dpi;
    } else if (arg == "--no-antialias") {
      options.Antialias = false;
    } else if (arg.starts_with('-') && arg != "-") {
      throw EUsageError("unknown option '" + arg + "'");
    } else if (options.Input.empty()) {
      options.Input = arg;
    } else {
      throw EUsageError(std::string(Render.Name) + " expects " + std::string(Render.Synopsis));
    }
  }
  if (options.Input.empty() || options.Output.empty())
    throw EUsageError(std::string(Render.Name) + " expects " + std::string(Render.Synopsis));
  return options;
}

// Standard error carries one line per failure and nothing else, so the notes of the window library
// (such as a missing runtime folder on a machine without a session) are dropped.
void SilenceWindowLibrary()
{
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

int RunRender(std::span<const std::string> args, std::ostream&)
{
  const TRenderOptions options = ParseOptions(args);
  const std::optional<TVectorFormat> vectorFormat = VectorFormatOf(options.Output);
  // An unknown picture format fails before any work is done.
  if (!vectorFormat)
    ForFile(options.Output, [&] { BitmapLoaders().FindSaver(ExtractExtension(options.Output)); });

  TDiagramContainer doc;
  ForFile(options.Input, [&] {
    doc.LoadFromFile(options.Input);
    if (options.Page > doc.Count())
      throw Exception(FormatText(LookupString("The document has no page %s (it has %s)"),
                                 {std::to_string(options.Page), std::to_string(doc.Count())}));
    SilenceWindowLibrary();
    EnsureGuiApplication();
  });
  const TFont font = DocumentFont(doc);
  const TDrawContext context = ExportContext(doc, font, options.Page - 1, options.Dpi);
  TDiagramPage& page = *doc[options.Page - 1];

  if (vectorFormat) {
    const std::vector<uint8_t> bytes = ForFile(options.Input, [&] {
      return PaintVectorPicture(*vectorFormat, VectorPageOf(page, context, options.Dpi),
                                [&](TCanvas& canvas) { DrawPagePicture(page, canvas, context); });
    });
    ForFile(options.Output, [&] { SaveFileBytes(bytes, options.Output); });
  } else {
    const TLinearBitmap picture =
        ForFile(options.Input, [&] { return RenderPagePicture(page, context, options.Antialias); });
    ForFile(options.Output, [&] { SavePictureFile(picture, options.Output); });
  }
  return 0;
}

} // namespace

} // namespace vt
