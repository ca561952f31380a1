// vantrel-convert render IN -o OUT [--page N | --all] [--dpi D] [--no-antialias]: pages of a document (or a
// palette laid out as one page) as
// pictures, drawn as the editor exports them (export/PageExport.h): a raster picture antialiased unless
// switched off, or a vector drawing (EMF, WMF, SVG, PDF) drawn plainly with the same passes. --all writes
// every page: into one PDF, or into one file per page, numbered before the extension.
#include "export/PageExport.h"
#include "foundation/Errors.h"
#include "foundation/TextFormat.h"
#include "imaging/BitmapLoader.h"
#include "model/DiagramContainer.h"
#include "platform/GuiSession.h"
#include "tools/vantrel-convert/DiagramFiles.h"
#include "tools/vantrel-convert/Subcommand.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <optional>

namespace vt {

namespace {

// Declared ahead because Render needs its address, while the definition further down reads Render
// through ParseOptions.
int RunRender(std::span<const std::string> args, std::ostream& out);

const TSubcommand Render{
    "render", "IN -o OUT [--page N | --all] [--dpi D] [--no-antialias]",
    "draw page N (1-based, default 1) of the document IN in output mode at D dots per inch (default 96)\n"
    "on a white page, and save it as OUT in the format of OUT's extension: a picture (PNG, BMP, JPEG,\n"
    "...) smoothed by the antialiasing renderer unless --no-antialias draws it plainly, or a vector\n"
    "drawing, always plain: EMF, WMF or SVG of the page's size in pixels at D, or PDF of one page of\n"
    "the page's size in millimetres. --all draws every page: a PDF gets them all, one PDF page each;\n"
    "other formats get one file per page, numbered before the extension (OUT-1.png, OUT-2.png, ...).\n"
    "A palette IN (.vtp) is drawn as one page of the sheet's size with all its templates on light grey",
    RunRender};
// Has to stay below Render: objects in one file are initialised in the order of their definition,
// and this one takes Render.
const TSubcommandRegistrar registrar{Render};

constexpr double DefaultDpi = 96;

struct TRenderOptions {
  std::string Input;
  std::string Output;
  int Page = 1;
  bool AllPages = false;
  double Dpi = DefaultDpi;
  bool Antialias = true;
};

// Accepts text only if all of it is a number in T's range. "12x" stops at the x and yields
// nothing, as do empty text, an overflowing value and a leading plus sign, which from_chars does
// not take.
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
  bool pageGiven = false;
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
      pageGiven = true;
    } else if (arg == "--all") {
      options.AllPages = true;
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
  if (pageGiven && options.AllPages) throw EUsageError("--page and --all exclude each other");
  return options;
}

// OUT-N.EXT: the page number goes before the extension.
std::string NumberedFileName(const std::string& fileName, int number)
{
  const std::filesystem::path path(fileName);
  std::filesystem::path numbered = path;
  numbered.replace_filename(path.stem().string() + "-" + std::to_string(number) + path.extension().string());
  return numbered.string();
}

int RunRender(std::span<const std::string> args, std::ostream&)
{
  const TRenderOptions options = ParseOptions(args);
  // An unknown picture format fails before any work is done.
  ForFile(options.Output, [&] { CheckExportFormat(options.Output); });

  TDiagramContainer doc;
  std::vector<int> pages;
  ForFile(options.Input, [&] {
    LoadDrawing(options.Input, doc);
    const int wanted = options.AllPages ? 1 : options.Page;
    if (wanted > doc.Count())
      throw Exception(FormatText(LookupString("The document has no page %s (it has %s)"),
                                 {std::to_string(wanted), std::to_string(doc.Count())}));
    pages.resize(options.AllPages ? size_t(doc.Count()) : 1);
    std::iota(pages.begin(), pages.end(), options.AllPages ? 0 : options.Page - 1);
    // Every picture is known to fit before the first file is written.
    CheckExportSizes(doc, pages, options.Dpi);
    EnsureGuiApplication();
  });

  TExportOptions exportOptions;
  exportOptions.Dpi = options.Dpi;
  exportOptions.Antialias = options.Antialias;
  if (!options.AllPages || VectorFormatOf(options.Output) == TVectorFormat::Pdf) {
    if (options.AllPages) exportOptions.Title = std::filesystem::path(options.Input).stem().string();
    ForFile(options.Output, [&] { ExportPages(doc, pages, options.Output, exportOptions); });
    return 0;
  }
  for (const int index : pages) {
    const std::string out = NumberedFileName(options.Output, index + 1);
    ForFile(out, [&] { ExportPages(doc, std::span(&index, 1), out, exportOptions); });
  }
  return 0;
}

} // namespace

} // namespace vt
