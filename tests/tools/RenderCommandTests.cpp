// vantrel-convert render: the picture it writes (size by --dpi, the page chosen by --page, smoothing), the
// vector drawings (EMF, SVG, PDF) it writes by the extension, and its one-line failures, after which no
// output file exists.
#include "imaging/LinearBitmap.h"
#include "model/DiagramContainer.h"
#include "objects/ConnectorObject.h"
#include "objects/EllipseObject.h"
#include "objects/FlowchartObject.h"
#include "objects/RectangleObject.h"
#include "objects/StraightLineObject.h"
#include "objects/TextObject.h"
#include "platform/Metafile.h"
#include "render/FastBitmap.h"
#include "tools/vantrel-convert/Convert.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

namespace vt {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Document units to the inch. It divides evenly by 8 and by 3, so the page and object edges below
// are exact: an eighth is 8001 and two thirds are 42672.
constexpr int32_t Inch = 64008;
constexpr TColor SecondPageFill = RGBColor(0x20, 0xA0, 0x40);

struct TRun {
  int Code;
  std::string Out, Err;
};

TRun Convert(const std::vector<std::string>& args)
{
  std::ostringstream out, err;
  const int code = RunConvert(args, out, err);
  return {code, out.str(), err.str()};
}

// Gives each test its own folder with the two-page document in it. Outputs go to the same folder,
// so a test can also check what a failed command left there.
class RenderCommand : public testing::Test {
protected:
  void SetUp() override { WriteDocument(); }

  // Two pages of one by two thirds of an inch: an ellipse on the first, a filled box on the second.
  void WriteDocument()
  {
    TDiagramContainer doc;
    doc.New();
    doc[0]->Width = Inch;
    doc[0]->Height = Inch * 2 / 3;
    auto ellipse = TEllipseObject().CreateFrom(nullptr);
    ellipse->Bounds = {Inch / 8, Inch / 8, Inch * 7 / 8, Inch / 2};
    (*doc[0])[0]->AddObject(std::move(ellipse));
    auto second = std::make_unique<TDiagramPage>();
    // No size is set on this page; the --page 2 case below expects 50 by 33 pixels at 50 dpi, the
    // first page's proportions, so it has to come from Reset.
    second->Reset(doc[0]);
    auto box = TRectangleObject().CreateFrom(nullptr);
    // Taller than the page, which is two thirds of an inch high, so the fill reaches the page's
    // centre and its lower edge alike.
    box->Bounds = {0, 0, Inch, Inch};
    static_cast<TRectangleObject&>(*box).FillColor = SecondPageFill;
    (*second)[0]->AddObject(std::move(box));
    doc.Add(std::move(second));
    doc.SaveToFile(Input());
  }

  std::string Input() const { return (dir / "in.vtl").string(); }
  std::string Output(const char* name = "out.png") const { return (dir / name).string(); }

  test::TTempFolder folder_{"render"};
  // Members are initialised in the order they are declared, so folder_ has to stay above dir,
  // which is read from it.
  const fs::path dir = folder_.Path();
};

TEST_F(RenderCommand, WritesThePageAtTheResolutionAsked)
{
  // The page is 1 by 2/3 inch, so the size is the dpi by two thirds of it, rounded: 50 dpi gives
  // 33.3 and thus 33 rows. The four sizes differ, so a picture left by the case before, under the
  // same name, would not pass.
  const struct {
    std::vector<std::string> Options;
    int Width, Height;
    TColor Centre;
  } cases[] = {
      {{}, 96, 64, clWhite},  // the ellipse's outline passes through the centre column only at its ends
      {{"--dpi", "300"}, 300, 200, clWhite},
      {{"--page", "2", "--dpi", "50"}, 50, 33, SecondPageFill},
      {{"--no-antialias", "--dpi", "72.5"}, 72, 48, clWhite},  // 72.5 rounds to the even 72
  };
  for (const auto& c : cases) {
    // The default case has no options, so its first element must not be touched.
    SCOPED_TRACE(c.Options.empty() ? "defaults" : c.Options[0]);
    std::vector<std::string> args = {"render", Input(), "-o", Output()};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const TRun run = Convert(args);
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    TLinearBitmap picture;
    picture.LoadFromFile(Output());
    EXPECT_EQ(picture.Width(), c.Width);
    EXPECT_EQ(picture.Height(), c.Height);
    EXPECT_EQ(picture.GetPixel(c.Width / 2, c.Height / 2), c.Centre);
  }
}

TEST_F(RenderCommand, AntialiasingCanBeSwitchedOff)
{
  // Uses the first page, whose curved outline gives smoothing edge pixels to change.
  ASSERT_EQ(Convert({"render", Input(), "-o", Output("smooth.bmp")}).Code, 0);
  ASSERT_EQ(Convert({"render", Input(), "-o", Output("plain.bmp"), "--no-antialias"}).Code, 0);
  EXPECT_NE(test::ReadFile(Output("smooth.bmp")), test::ReadFile(Output("plain.bmp")));
}

TEST_F(RenderCommand, FailuresAreOneLineAndLeaveNoOutput)
{
  const std::string in = Input();
  const struct {
    std::vector<std::string> Args;
    // Empty marks the missing input, where the reason after the file name is left open: only the
    // start of the line and its single newline are checked. Bad options are reported without a
    // file name, and an unknown output format names the output rather than the input.
    std::string Err;
  } cases[] = {
      {{"render", in, "-o", Output(), "--page", "3"},
       "vantrel-convert: " + in + ": The document has no page 3 (it has 2)\n"},
      {{"render", in, "-o", Output(), "--dpi", "1000000"},
       "vantrel-convert: " + in + ": Picture too large (limit 256 M pixels)\n"},
      {{"render", in, "-o", Output("out.xyz")}, "vantrel-convert: " + Output("out.xyz") + ": Unsupported file format: XYZ\n"},
      {{"render", Output("missing.vtl"), "-o", Output()}, ""},
      {{"render", in, "-o", Output(), "--dpi", "0"}, "vantrel-convert: --dpi expects a positive number (see vantrel-convert --help)\n"},
      {{"render", in, "-o", Output(), "--dpi", "nan"}, "vantrel-convert: --dpi expects a positive number (see vantrel-convert --help)\n"},
      {{"render", in, "-o", Output(), "--page", "0"}, "vantrel-convert: --page expects a page number from 1 (see vantrel-convert --help)\n"},
      {{"render", in, "-o", Output(), "--page"}, "vantrel-convert: --page needs a value (see vantrel-convert --help)\n"},
      {{"render", in, "--sharp", "-o", Output()}, "vantrel-convert: unknown option '--sharp' (see vantrel-convert --help)\n"},
      {{"render", in}, "vantrel-convert: render expects IN -o OUT [--page N | --all] [--dpi D] [--no-antialias] (see vantrel-convert --help)\n"},
      {{"render", in, "-o", Output(), "--all", "--page", "1"}, "vantrel-convert: --page and --all exclude each other (see vantrel-convert --help)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.back());
    const TRun run = Convert(c.Args);
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    if (c.Err.empty()) {
      EXPECT_TRUE(run.Err.starts_with("vantrel-convert: " + Output("missing.vtl") + ": ")) << run.Err;
      EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1);
    } else {
      EXPECT_EQ(run.Err, c.Err);
    }
    // Checked after each case, so a file left by one failure is caught at that case and can't be
    // blamed on a later one.
    EXPECT_FALSE(fs::exists(Output())) << "no output after a failure";
    EXPECT_FALSE(fs::exists(Output("out.xyz")));
  }
}

// A page like the sample's flowchart, of 80 by 50 mm: a title, symbols with texts and glued arrows, cast
// shadows and a footer from the global layer.
class VectorRenderCommand : public RenderCommand {
protected:
  static constexpr int32_t Mm = 2520;
  static constexpr const char* Dpi = "150";
  // 80 mm is 472.4 pixels and 50 mm is 295.3, both rounded down here. They hold only for Dpi
  // above; change one and the other has to follow, as do the numbers spelled out in the SVG and
  // PDF checks.
  static constexpr int32_t Width = 472, Height = 295;  // 80 x 50 mm at 150 dots per inch

  void SetUp() override
  {
    // The two-page document written here is replaced at the end of this method under the same
    // name, so the tests of this class see a document of one page.
    RenderCommand::SetUp();
    TDiagramContainer doc;
    doc.New();
    doc.Shadows = true;
    TDiagramPage& page = *doc[0];
    page.Width = 80 * Mm;
    page.Height = 50 * Mm;
    page.Title = "Flow";
    TDiagramLayer& layer = *page[0];
    Add<TTextObject>(layer, {5, 2, 75, 10}).SetText("\\12\\BFlowchart\\b\\_");
    auto& start = Add<TFlowchartObject>(layer, {8, 14, 32, 22});
    start.Layout = 0x21;
    // Red and blue are equal in this colour, so the fill looked for in the SVG reads the same
    // whichever of the two TColor stores first.
    start.FillColor = 0xD0FFD0;
    start.SetText("Start");
    auto& work = Add<TRectangleObject>(layer, {8, 30, 32, 40});
    work.CornerRadius = 2 * Mm;
    work.FillColor = 0xFFE8C8;
    work.SetText("\\BCollect\\b data");
    auto& stop = Add<TEllipseObject>(layer, {48, 30, 74, 42});
    stop.FillColor = 0xD0D0FF;
    stop.SetText("Stop");
    Glue(layer, start, 2, work, 1);  // bottom to top
    Glue(layer, work, 4, stop, 3);   // right to left
    Add<TTextObject>(*doc.GlobalLayer, {40, 44, 78, 49}).SetText("\\8\\C606060page \\p of \\c");
    doc.SaveToFile(Input());
  }

  // An object of class T with its class's defaults at bounds given in millimetres.
  template <class T>
  T& Add(TDiagramLayer& layer, const TRect& mm)
  {
    auto object = T().CreateFrom(nullptr);
    // Millimetres to document units: the title's {5, 2, 75, 10} becomes {12600, 5040, 189000,
    // 25200}.
    object->Bounds = {mm.Left * Mm, mm.Top * Mm, mm.Right * Mm, mm.Bottom * Mm};
    // The layer takes the object over and returns its index, through which the reference is
    // fetched again. The pointer is empty after the move, so the object can't be reached through
    // it any more.
    return static_cast<T&>(*layer[layer.AddObject(std::move(object))]);
  }

  void Glue(TDiagramLayer& layer, TBaseObject& from, int fromPoint, TBaseObject& to, int toPoint)
  {
    // The bounds are passed empty: where the arrow runs is given only by the objects and point
    // numbers its two ends are connected to.
    TArrowObject& arrow = Add<TArrowObject>(layer, {});
    arrow.Connect(ceStart, from, fromPoint);
    arrow.Connect(ceEnd, to, toPoint);
  }

  TRun Render(const std::string& out, std::vector<std::string> options = {})
  {
    // The fixed resolution makes the outputs Width by Height pixels, which the size checks rely
    // on. A test that needs another resolution calls Convert itself.
    std::vector<std::string> args = {"render", Input(), "-o", out, "--dpi", Dpi};
    args.insert(args.end(), options.begin(), options.end());
    return Convert(args);
  }
};

size_t Occurrences(const std::string& text, const std::string& part)
{
  size_t n = 0;
  // The search goes on one character after each hit, so overlapping hits count as well: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(VectorRenderCommand, EachFormatWritesItsKindOfFile)
{
  const struct {
    const char* Name;
    std::function<void(const std::string&)> Check;
  } cases[] = {
      {"out.emf",
       [](const std::string& bytes) {
         // 88 bytes are the smallest enhanced metafile header; the check comes first because the
         // reads below go up to byte 44. A failed ASSERT leaves only this lambda, and the loop
         // goes on with the next format.
         ASSERT_GE(bytes.size(), 88u);
         EXPECT_EQ(bytes.substr(40, 4), " EMF");
         // The frame, in hundredths of a millimetre, is the page in pixels on the 96 per inch reference device.
         int32_t frame[4];
         // The frame follows the record's type and size and the 16 bytes of the bounds, so it
         // starts at byte 24. It is copied out because a string's bytes need not be aligned for
         // integers.
         std::memcpy(frame, bytes.data() + 24, sizeof frame);
         // 472 pixels give 12488, so the frame claims about 125 mm for a page of 80: it counts the
         // pixels at 96 to the inch, not at the 150 they were made with.
         EXPECT_EQ(frame[2] - frame[0], Width * 2540 / 96) << frame[0];
         EXPECT_EQ(frame[3] - frame[1], Height * 2540 / 96) << frame[1];
       }},
      {"out.svg",
       [](const std::string& bytes) {
         EXPECT_NE(bytes.find("<svg"), std::string::npos);
         EXPECT_NE(bytes.find("viewBox=\"0 0 472 295\""), std::string::npos);
         // 472 whole pixels at 150 dpi are 79.93 mm, a little less than the page because the width
         // was rounded down to pixels.
         EXPECT_NE(bytes.find("width=\"79.9"), std::string::npos) << "80 mm to within a pixel";
         EXPECT_NE(bytes.find("<title>Flow</title>"), std::string::npos);
         EXPECT_NE(bytes.find("fill=\"#d0ffd0\""), std::string::npos) << "the start symbol";
         EXPECT_NE(bytes.find("fill=\"#505050\""), std::string::npos) << "the shadows";
         EXPECT_NE(bytes.find(">Start</text>"), std::string::npos) << "text stays text";
       }},
      {"out.PDF",
       [](const std::string& bytes) {
         EXPECT_TRUE(bytes.starts_with("%PDF-"));
         // The line end is part of the pattern; without it the /Pages node of the page tree would
         // be counted as a page too.
         EXPECT_EQ(Occurrences(bytes, "/Type /Page\n"), 1u) << "one page";
         EXPECT_EQ(Occurrences(bytes, "/Type /Pages\n"), 1u);
         // 80 x 50 mm in whole points.
         EXPECT_NE(bytes.find("/MediaBox [0 0 227.000000 142.000000]"), std::string::npos);
         // The title is stored as UTF-16 with the high byte first, behind a byte order mark. The s
         // suffix keeps the zero bytes, at the first of which a plain literal would end.
         EXPECT_NE(bytes.find("/Title (\xFE\xFF\0F\0l\0o\0w)"s), std::string::npos);
         EXPECT_NE(bytes.find("/FontFile2"), std::string::npos) << "text, in an embedded font";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TRun run = Render(Output(c.Name));
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    c.Check(test::ReadFile(Output(c.Name)));
  }
}

// Vector drawings are always plain: switching antialiasing off changes nothing.
TEST_F(VectorRenderCommand, AntialiasingDoesNotApply)
{
  ASSERT_EQ(Render(Output("a.emf")).Code, 0);
  ASSERT_EQ(Render(Output("b.emf"), {"--no-antialias"}).Code, 0);
  // Comparing whole files also demands that two runs write the same bytes, so nothing that changes
  // from run to run, such as a time, may go into the metafile.
  EXPECT_EQ(test::ReadFile(Output("a.emf")), test::ReadFile(Output("b.emf")));
}

TEST_F(VectorRenderCommand, TheMetafilePlaysBackToThePlainPicture)
{
  ASSERT_EQ(Render(Output("page.emf")).Code, 0);
  ASSERT_EQ(Render(Output("page.png"), {"--no-antialias"}).Code, 0);
  const std::string bytes = test::ReadFile(Output("page.emf"));
  const TMetafile metafile(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  ASSERT_EQ(metafile.Size(), (TSize{Width, Height}));
  // Starts black, so a spot of the page the metafile fails to paint shows up as a difference from
  // the white of the raster picture.
  TFastBitmap played(Width, Height, 32, clBlack);
  metafile.Draw(*played.CreateCanvas(), {0, 0, Width, Height});
  TLinearBitmap raster;
  raster.LoadFromFile(Output("page.png"));
  // The sizes must match before the loop, which reads both pictures by the same coordinates.
  ASSERT_EQ(raster.Width(), Width);
  ASSERT_EQ(raster.Height(), Height);
  int differing = 0, inked = 0;
  for (int32_t y = 0; y < Height; ++y) {
    for (int32_t x = 0; x < Width; ++x) {
      // Four bytes a pixel, with blue first and red third, hence the reversed order below; the
      // fourth byte is not compared.
      const uint8_t* p = played.Row(y) + 4 * x;
      const TColor expected = raster.GetPixel(x, y);
      differing += RGBColor(p[2], p[1], p[0]) != expected;
      inked += expected != clWhite;
    }
  }
  // At least a tenth of the 139,240 pixels must be other than white. Two blank pictures would
  // agree perfectly and pass the comparison below.
  EXPECT_GT(inked, Width * Height / 10) << "the page is drawn";
  // Figures, fills and shadows land on the same pixels and the white page covers the black start. Text
  // is placed glyph by glyph from its recorded advances, which may move a smoothed glyph edge by a pixel;
  // the tolerance, 1 pixel in 2000 (69 here; none differ today), is less than any one arrow or text covers.
  EXPECT_LE(differing, Width * Height / 2000) << differing << " of " << inked << " inked pixels";
}

// Documents may hold pages of any size, PDF pages cannot be empty.
TEST_F(VectorRenderCommand, APageOfNoSizeMakesTheSmallestPdfPage)
{
  TDiagramContainer doc;
  doc.New();
  // Without a lower limit the size would be 0 by 0 points; the command must succeed and write a
  // page of 1 by 1.
  doc[0]->Width = doc[0]->Height = 0;
  doc.SaveToFile(Input());
  const TRun run = Render(Output("empty.pdf"));
  ASSERT_EQ(run.Code, 0) << run.Err;
  EXPECT_NE(test::ReadFile(Output("empty.pdf")).find("/MediaBox [0 0 1.000000 1.000000]"), std::string::npos);
}

TEST_F(VectorRenderCommand, FailuresLeaveNoFile)
{
  const std::string in = Input();
  for (const char* name : {"out.emf", "out.svg", "out.pdf"}) {
    const std::string out = Output(name);
    // The folder "missing" is never made, so the output can't be opened and the message has to
    // name the output, not the document.
    const std::string unwritable = (dir / "missing" / name).string();
    const struct {
      std::vector<std::string> Args;
      // For the unwritable output this stops after the colon, as the reason that follows is left
      // open; the other two include the line end and so fix the whole line.
      std::string Err;  // the start of the line
    } cases[] = {
        {{"render", in, "-o", out, "--page", "2"}, in + ": The document has no page 2 (it has 1)\n"},
        {{"render", in, "-o", out, "--dpi", "1000000"}, in + ": Picture too large (limit 256 M pixels)\n"},
        {{"render", in, "-o", unwritable}, unwritable + ": "},
    };
    // The pixel limit holds for vector formats as well: at 1,000,000 dpi the page would be about
    // 3.1 by 2 million pixels.
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Args.back());
      const TRun run = Convert(c.Args);
      EXPECT_EQ(run.Code, 1);
      EXPECT_EQ(run.Out, "");
      EXPECT_TRUE(run.Err.starts_with("vantrel-convert: " + c.Err)) << run.Err;
      EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
      EXPECT_FALSE(fs::exists(out));
      EXPECT_FALSE(fs::exists(unwritable));
    }
    // Counting the folder's entries also catches a temporary file left under some other name,
    // which the checks by name above would miss.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "only the input is left";
  }
}

// --all: every page of the sample into one PDF of A4 pages whose text can be read back, or into one
// picture per page, numbered before the extension.
TEST_F(RenderCommand, AllPagesGoIntoOnePdfOrOneFilePerPage)
{
  const std::string sample = VT_EXAMPLES "/sample.vtl";
  const TRun pdf = Convert({"render", sample, "-o", Output("sample.pdf"), "--all"});
  ASSERT_EQ(pdf.Code, 0) << pdf.Err;
  // pdfinfo prints one size line for each page in the range asked, which the count of four below
  // depends on. The quotes keep a path with spaces in one piece for the shell.
  const std::string info = test::CommandOutput("pdfinfo -f 1 -l 4 '" + Output("sample.pdf") + "'");
  EXPECT_NE(info.find("Pages:           4"), std::string::npos) << info;
  EXPECT_EQ(Occurrences(info, "size:  595 x 842 pts (A4)"), 4u) << info;
  // The final dash sends the text to standard output, where CommandOutput picks it up.
  const std::string text = test::CommandOutput("pdftotext '" + Output("sample.pdf") + "' -");
  // Looks for each title together with the middle dot (two bytes in UTF-8) and the word "page"
  // behind it, so a title that merely occurs in a page's body is not enough.
  for (const char* title : {"Overview", "Details", "Flowchart", "Pictures"})
    EXPECT_NE(text.find(title + std::string(" \xC2\xB7 page")), std::string::npos) << title << " in\n" << text;

  const TRun png = Convert({"render", sample, "-o", Output("page.png"), "--all", "--dpi", "30"});
  ASSERT_EQ(png.Code, 0) << png.Err;
  for (const char* name : {"page-1.png", "page-2.png", "page-3.png", "page-4.png"}) {
    TLinearBitmap picture;
    picture.LoadFromFile(Output(name));
    // The A4 width of 210 mm is 248.03 pixels at 30 dpi.
    EXPECT_EQ(picture.Width(), 248) << name;
  }
  // Four pages give the numbers 1 to 4, and the name without a number must not be written as well.
  EXPECT_FALSE(fs::exists(Output("page-5.png")));
  EXPECT_FALSE(fs::exists(Output("page.png")));
}

// Through the program itself: the window library starts for drawing, and still nothing but the one line
// reaches standard error.
TEST_F(RenderCommand, TheProgramWritesOnlyItsOwnLineToStandardError)
{
  const std::string err = Output("stderr");
  // At 30000 dpi the page would have 30000 by 20000 pixels, 600 million, so the program fails on
  // size after its options have been accepted. The shell sends standard error to a file in the
  // test's folder.
  const std::string command = std::string(VT_CONVERT_PROGRAM) + " render '" + Input() + "' -o '" + Output() +
                              "' --dpi 30000 2> '" + err + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code; the code can be taken from it only if
  // the process ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The whole file is compared, so one extra line, such as a warning from the window library,
  // fails the test.
  EXPECT_EQ(test::ReadFile(err), "vantrel-convert: " + Input() + ": Picture too large (limit 256 M pixels)\n");
  EXPECT_FALSE(fs::exists(Output()));
}

} // namespace
} // namespace vt
