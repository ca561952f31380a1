// vantrel-convert on template palettes: the extension picks the reader, so a file is what its name says;
// info and resave read every version and resave writes the current one; render draws the sheet as one
// page of its size on the palette background, and refuses what a palette's stored size cannot give.
#include "tests/support/DocumentBytes.h"
#include "tests/support/TestObjects.h"

#include "export/PaletteDocument.h"
#include "imaging/LinearBitmap.h"
#include "model/TemplateObjects.h"
#include "objects/RectangleObject.h"
#include "tools/vantrel-convert/Convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace vt::test {
namespace {

namespace fs = std::filesystem;

struct TRun {
  int Code;
  std::string Out, Err;
};

// Runs the command inside the test process with string streams in place of the console, so the
// exit code and both outputs can be compared in full.
TRun Convert(const std::vector<std::string>& args)
{
  std::ostringstream out, err;
  const int code = RunConvert(args, out, err);
  return {code, out.str(), err.str()};
}

// A sheet of the default width holding one test box, in a palette file of the given version (the box's
// record has the anchors byte from version 13 on).
std::vector<uint8_t> PaletteBytes(int version, int32_t nextY = 40320, std::string_view signature = "VTp")
{
  // The name, four bounds at 2520 units to the millimetre (20160 is 8 mm), then the byte that
  // exists only from version 13. Nothing in the record labels its fields, so their order here has
  // to be the reader's order.
  TBytes box;
  box.Short("Box").I32(20160).I32(20160).I32(98280).I32(32760);
  if (version >= 13) box.U8(0);
  box.I32(666).I32(0).Long("");
  TBytes body;
  // Sheet width (86 mm), NextY, the object count 1, then the box's tag and record. nextY is
  // written as given, so a test can store a height that makes no sense.
  body.I32(216720).I32(nextY).U16(1).U8(TTestBox::Tag).Append(box);
  return DocumentFileBytes(body, version, signature);
}

class PaletteCommands : public testing::Test {
protected:
  void SetUp() override
  {
    // mkdtemp replaces the six X in place, so the name has to be a writable string, and dir can be
    // set from it only afterwards.
    std::string name = (fs::temp_directory_path() / "vt-palette-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir = name;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string File(const std::string& name, const std::vector<uint8_t>& bytes) const
  {
    const fs::path path = dir / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before a command gets the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path.string();
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  static std::string Contents(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir;
};

TEST_F(PaletteCommands, InfoAndResaveReadEveryVersionAndResaveWritesAPaletteOfTheCurrentOne)
{
  const TTestClasses classes;
  // 12 lies below the version that brought the anchors byte, so both record layouts are read; 19
  // is the version resave writes.
  for (const int version : {12, 17, 19}) {
    SCOPED_TRACE(version);
    const std::string in = File("old.vtp", PaletteBytes(version));
    const TRun info = Convert({"info", in});
    ASSERT_EQ(info.Code, 0) << info.Err;
    for (const std::string& field : std::vector<std::string>{"\"format\": \"vtp\"", "\"version\": " + std::to_string(version),
                                    "\"sheetWidth\": 216720", "\"nextY\": 40320", "\"class\": \"TTestBox\"",
                                    "\"Bounds\": [20160, 20160, 98280, 32760]"})
      EXPECT_NE(info.Out.find(field), std::string::npos) << field << " in " << info.Out;

    // The upper-case extension must count as a palette too, or the info call on this file below
    // would fail.
    const std::string out = Path("new.VTP");
    const TRun resave = Convert({"resave", in, out});
    ASSERT_EQ(resave.Code, 0) << resave.Err;
    // The length byte 3, the signature, then 19 (hex 13) with its low byte first. The explicit
    // length 6 keeps the final zero, which a plain literal would lose.
    EXPECT_EQ(Contents(out).substr(0, 6), std::string("\3VTp\x13\0", 6));
    std::string expected = info.Out;
    // 13 is the length of the quoted key, colon, space and a two-digit number, so a one-digit
    // version in the list above would need another count. With this one field changed, the rest of
    // the output must be the same before and after resave.
    expected.replace(expected.find("\"version\": " + std::to_string(version)), 13, "\"version\": 19");
    EXPECT_EQ(Convert({"info", out}).Out, expected);
  }
}

TEST_F(PaletteCommands, TheExtensionDecidesWhichKindOfFileIsExpected)
{
  const TTestClasses classes;
  // One integer is body enough, since this file goes only to the palette reader, which has to
  // refuse it.
  const std::string documentAsPalette = File("document.vtp", DocumentFileBytes(TBytes().I32(1), 19, "VTl"));
  const std::string paletteAsDocument = File("palette.vtl", PaletteBytes(19));
  const std::string out = Path("out");
  for (const auto& [file, message] : {std::pair{documentAsPalette, "Invalid template palette"},
                                      std::pair{paletteAsDocument, "Invalid diagram"}}) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"info", file},
                                                 {"resave", file, out + ".vtp"},
                                                 {"render", file, "-o", out + ".png"}}) {
      SCOPED_TRACE(args[0] + " " + file);
      const TRun run = Convert(args);
      EXPECT_EQ(run.Code, 1);
      EXPECT_EQ(run.Out, "");
      EXPECT_EQ(run.Err, "vantrel-convert: " + file + ": " + message + "\n");
    }
  }
  EXPECT_FALSE(fs::exists(out + ".vtp"));
  EXPECT_FALSE(fs::exists(out + ".png"));
}

TEST_F(PaletteCommands, RenderDrawsTheSheetAsOnePageOfItsSizeOnThePaletteBackground)
{
  constexpr TColor fill = RGBColor(0x20, 0x60, 0xC0);
  TTemplateSheet sheet;
  auto box = TRectangleObject().CreateFrom(nullptr);
  box->Bounds = {0, 0, 64008, 32004};  // an inch by half an inch
  static_cast<TRectangleObject&>(*box).FillColor = fill;
  sheet.InsertTemplate(*box);
  sheet.SaveToFile(Path("one.vtp"));

  const TRun run = Convert({"render", Path("one.vtp"), "-o", Path("one.png"), "--no-antialias"});
  ASSERT_EQ(run.Code, 0) << run.Err;
  TLinearBitmap picture;
  picture.LoadFromFile(Path("one.png"));
  // The sheet's 86 mm by its NextY at 96 dots per inch.
  EXPECT_EQ(picture.Width(), 325);
  EXPECT_EQ(picture.Height(), std::lrint(sheet.NextY * 96.0 / 64008));
  EXPECT_EQ(picture.GetPixel(200, 5), PaletteBackgroundColor);
  // The box is 96 by 48 pixels and the sheet sets its corner about 30 pixels in, so this is its
  // centre. At row 54 the probe would miss a box left at its own bounds, which end at row 48.
  EXPECT_EQ(picture.GetPixel(30 + 48, 30 + 24), fill);
  EXPECT_NE(Convert({"render", Path("one.vtp"), "-o", Path("two.png"), "--page", "2"}).Err.find("has no page 2 (it has 1)"),
            std::string::npos);
}

TEST_F(PaletteCommands, RenderOfAPaletteClaimingAnAbsurdHeightFailsOrDrawsOnePixel)
{
  const TTestClasses classes;
  // 2,000,000,000 units are about 3 million pixels at 96 dpi; times the width of 325 that makes
  // some 975 million, far over the limit.
  const std::string tall = File("tall.vtp", PaletteBytes(19, 2000000000));
  const TRun refused = Convert({"render", tall, "-o", Path("tall.png")});
  EXPECT_EQ(refused.Code, 1);
  EXPECT_EQ(refused.Err, "vantrel-convert: " + tall + ": Picture too large (limit 256 M pixels)\n");
  EXPECT_FALSE(fs::exists(Path("tall.png")));

  // A negative NextY would give about -60 rows; the picture keeps its width and gets the smallest
  // height, and the command succeeds.
  const TRun flat = Convert({"render", File("flat.vtp", PaletteBytes(19, -40320)), "-o", Path("flat.png")});
  ASSERT_EQ(flat.Code, 0) << flat.Err;
  TLinearBitmap picture;
  picture.LoadFromFile(Path("flat.png"));
  EXPECT_EQ(picture.Width(), 325);
  EXPECT_EQ(picture.Height(), 1);
}

} // namespace
} // namespace vt::test
