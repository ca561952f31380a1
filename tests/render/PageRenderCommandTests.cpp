// vantrel-convert render: the picture it writes (size by --dpi, the page chosen by --page, smoothing) and
// its one-line failures, after which no output file exists.
#include "imaging/LinarBitmap.h"
#include "model/DiagramContainer.h"
#include "objects/EllipseObject.h"
#include "objects/RectangleObject.h"
#include "tools/vantrel-convert/Convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vt {
namespace {

namespace fs = std::filesystem;

// One inch in document units: a page this wide becomes 96 pixels at the default resolution and 300
// with --dpi 300.
constexpr int32_t Inch = 64008;
// Differs from the white centre of the first page, so one pixel tells which page was drawn.
constexpr TColor SecondPageFill = RGBColor(0x20, 0xA0, 0x40);

struct TRun {
  int Code;
  std::string Out, Err;
};

// Runs the command inside the test process, with string streams in place of standard output and
// standard error.
TRun Convert(const std::vector<std::string>& args)
{
  std::ostringstream out, err;
  const int code = RunConvert(args, out, err);
  return {code, out.str(), err.str()};
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string FileBytes(const fs::path& file)
{
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets a temporary directory of its own with the input document in it, so an output file
// found there comes from that test.
class RenderCommand : public testing::Test {
protected:
  void SetUp() override
  {
    std::string name = (fs::temp_directory_path() / "vt-render-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable string, and name holds the real
    // path only afterwards.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir = name;
    WriteDocument();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Two pages of one by two thirds of an inch: an ellipse on the first, a filled box on the second.
  void WriteDocument()
  {
    TDiagramContainer doc;
    doc.New();
    doc[0]->Width = Inch;
    // Multiplied before dividing, as 2 / 3 alone is 0 in integers. The result is 42672 units, 64
    // pixels at 96 dpi.
    doc[0]->Height = Inch * 2 / 3;
    auto ellipse = TEllipseObject().CreateFrom(nullptr);
    // At 96 dpi this spans 12 to 84 across and 12 to 48 down. The page's centre at (48, 32) lies
    // inside, clear of the outline.
    ellipse->Bounds = {Inch / 8, Inch / 8, Inch * 7 / 8, Inch / 2};
    (*doc[0])[0]->AddObject(std::move(ellipse));
    auto second = std::make_unique<TDiagramPage>();
    second->Reset(doc[0]);
    auto box = TRectangleObject().CreateFrom(nullptr);
    // A full inch high on a page of two thirds, so the box covers the whole page and its centre.
    box->Bounds = {0, 0, Inch, Inch};
    // CreateFrom hands back a base class pointer, hence the cast. The colour has to be set before
    // the box is moved into the layer.
    static_cast<TRectangleObject&>(*box).FillColor = SecondPageFill;
    (*second)[0]->AddObject(std::move(box));
    doc.Add(std::move(second));
    doc.SaveToFile(Input());
  }

  std::string Input() const { return (dir / "in.vtl").string(); }
  std::string Output(const char* name = "out.png") const { return (dir / name).string(); }

  fs::path dir;
};

TEST_F(RenderCommand, WritesThePageAtTheResolutionAsked)
{
  // Sizes are inches times dpi, rounded: at 50 dpi the height is 33.3, so 33 pixels. The first row
  // relies on the default of 96 dpi.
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
    SCOPED_TRACE(c.Options.empty() ? "defaults" : c.Options[0]);
    std::vector<std::string> args = {"render", Input(), "-o", Output()};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    const TRun run = Convert(args);
    // Stops at a failed run; otherwise the picture left in out.png by the case before could be
    // read as this one's.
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
  ASSERT_EQ(Convert({"render", Input(), "-o", Output("smooth.bmp")}).Code, 0);
  ASSERT_EQ(Convert({"render", Input(), "-o", Output("plain.bmp"), "--no-antialias"}).Code, 0);
  // The two runs differ only in the flag and the file name, so the differing bytes come from
  // smoothing the ellipse.
  EXPECT_NE(FileBytes(Output("smooth.bmp")), FileBytes(Output("plain.bmp")));
}

TEST_F(RenderCommand, FailuresAreOneLineAndLeaveNoOutput)
{
  const std::string in = Input();
  // Errors about a file name that file, the output when its format is unknown; errors in the
  // arguments point to --help instead. An empty Err marks the case whose full wording is not fixed
  // here. A million dpi makes the height 666666.7, reported as 666667.
  const struct {
    std::vector<std::string> Args;
    std::string Err;
  } cases[] = {
      {{"render", in, "-o", Output(), "--page", "3"},
       "vantrel-convert: " + in + ": The document has no page 3 (it has 2)\n"},
      {{"render", in, "-o", Output(), "--dpi", "1000000"},
       "vantrel-convert: " + in + ": Picture too large: 1000000 x 666667 pixels\n"},
      {{"render", in, "-o", Output("out.xyz")}, "vantrel-convert: " + Output("out.xyz") + ": Unsupported file format: XYZ\n"},
      {{"render", Output("missing.vtl"), "-o", Output()}, ""},
      {{"render", in, "-o", Output(), "--dpi", "0"}, "vantrel-convert: --dpi expects a positive number (see vantrel-convert --help)\n"},
      {{"render", in, "-o", Output(), "--dpi", "nan"}, "vantrel-convert: --dpi expects a positive number (see vantrel-convert --help)\n"},
      {{"render", in, "-o", Output(), "--page", "0"}, "vantrel-convert: --page expects a page number from 1 (see vantrel-convert --help)\n"},
      {{"render", in, "-o", Output(), "--page"}, "vantrel-convert: --page needs a value (see vantrel-convert --help)\n"},
      {{"render", in, "--sharp", "-o", Output()}, "vantrel-convert: unknown option '--sharp' (see vantrel-convert --help)\n"},
      {{"render", in}, "vantrel-convert: render expects IN -o OUT [--page N] [--dpi D] [--no-antialias] (see vantrel-convert --help)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.back());
    const TRun run = Convert(c.Args);
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Out, "");
    if (c.Err.empty()) {
      EXPECT_TRUE(run.Err.starts_with("vantrel-convert: " + Output("missing.vtl") + ": ")) << run.Err;
      // With the wording left open, counting line ends still holds the message to one line.
      EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1);
    } else {
      EXPECT_EQ(run.Err, c.Err);
    }
    // Both names are checked because one case asks for out.xyz. No case here succeeds, so a file
    // found would come from a failed run.
    EXPECT_FALSE(fs::exists(Output())) << "no output after a failure";
    EXPECT_FALSE(fs::exists(Output("out.xyz")));
  }
}

// Through the program itself: the window library starts for drawing, and still nothing but the one line
// reaches standard error.
TEST_F(RenderCommand, TheProgramWritesOnlyItsOwnLineToStandardError)
{
  const std::string err = Output("stderr");
  // The shell runs this line, so the paths are quoted to keep a temporary directory with spaces in
  // one piece. Standard error goes to a file that can be compared afterwards.
  const std::string command = std::string(VT_CONVERT_PROGRAM) + " render '" + Input() + "' -o '" + Output() +
                              "' --dpi 10000 2> '" + err + "'";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code; WEXITSTATUS means something only if the
  // program ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // Compared as a whole, so a single extra warning from a library would fail the test. The height
  // is 10000 * 2 / 3, rounded up to 6667.
  EXPECT_EQ(FileBytes(err), "vantrel-convert: " + Input() + ": Picture too large: 10000 x 6667 pixels\n");
  EXPECT_FALSE(fs::exists(Output()));
}

} // namespace
} // namespace vt
