/*
 * Tests the convert tool by calling its entry point in process with argument lists and comparing
 * exit code, output and error text; the last test runs the built program through the shell
 * instead. Input files are assembled byte by byte or saved by the model and imaging classes, and
 * lie in a temporary folder that exists for one test. The test box and connector take tags 2 and 5
 * meanwhile, so the expected JSON does not depend on the real classes of those tags. Several
 * failure tests also check that no output file is left behind.
 */
#include "tests/support/DocumentBytes.h"
#include "tests/support/TestObjects.h"

#include "export/PaletteDocument.h"
#include "foundation/InputLimits.h"
#include "foundation/MemStreamBytes.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PNGLoader.h"
#include "model/DiagramContainer.h"
#include "model/DiagramLayer.h"
#include "model/DiagramPage.h"
#include "model/TemplateObjects.h"
#include "objects/BitmapObject.h"
#include "objects/EllipseObject.h"
#include "objects/TextObject.h"
#include "tools/vantrel-convert/Convert.h"

#include <gtest/gtest.h>

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count of the bytes in use (its allocator bypasses malloc's statistics).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace vt::test {
namespace {

namespace fs = std::filesystem;

struct TRun {
  int code;
  std::string out, err;
};

// Runs the tool inside the test process with string streams in place of the standard ones, so that
// a test can compare each stream exactly.
TRun Convert(const std::vector<std::string>& args)
{
  std::ostringstream out, err;
  const int code = RunConvert(args, out, err);
  return {code, out.str(), err.str()};
}

class ConvertTool : public testing::Test {
protected:
  void SetUp() override
  {
    std::string name = (fs::temp_directory_path() / "vt-convert-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why the string is not const and dir
    // is taken from it only afterwards.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir = name;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string File(const std::string& name, const std::vector<uint8_t>& bytes) const
  {
    const fs::path path = dir / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a run opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path.string();
  }
  static std::string Contents(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string Out(const std::string& name) const { return (dir / name).string(); }
  // Counts files, folders and pipes directly in dir; comparing two counts shows whether a run left
  // a partial or temporary file behind.
  size_t Entries() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }

  // Registered while the fixture object lives, so tags 2 and 5 in the sample files load as the
  // test classes.
  TTestClasses classes;
  fs::path dir;
};

// One page with a box named in Windows-1252, a second box and a connector glued to both (its end at a
// link point the second box does not have), and a stencil in the global layer; stored as version 13.
std::vector<uint8_t> SampleDocument()
{
  TBytes box1, box2, connector, stencil;
  box1.Short("Caf\xE9").I32(0).I32(0).I32(100).I32(50).U8(1).I32(666).I32(0x1FFFFFFF).Long("a \"quote\"\n");
  box2.Short("").I32(200).I32(0).I32(300).I32(50).U8(0).I32(0).I32(255).Long("");
  // Name, bounds and anchors come first, as in the boxes, then an (index, link point) pair for
  // each end. The start is point 4 of object 0; the end names point 9 of object 1, whose points
  // run from 0 to 4, and is therefore expected as null in the JSON.
  connector.Short("c").I32(100).I32(25).I32(200).I32(25).U8(0).I32(0).U16(4).I32(1).U16(9);
  stencil.Short("s").I32(1).I32(2).I32(3).I32(4).U8(0).I32(1).I32(2).Long("");
  TBytes body;
  // Font name, font size, the reserved number and the page count. Version 13 has no shadows byte
  // between the last two, unlike the version 19 bodies further down.
  body.Short("Arial").I32(10).I32(0).U16(1);
  body.I32(529200).I32(748440).Short("").U16(1);
  // A layer is its attribute, a 16-bit object count and then each object as a tag byte and its
  // record. The connector's indices count in this order.
  body.I32(-1).U16(3).U8(2).Append(box1).U8(2).Append(box2).U8(5).Append(connector);
  body.I32(-1).U16(1).U8(2).Append(stencil);
  return DocumentFileBytes(body, 13);
}

// The exact output for SampleDocument, including key order and the final newline. The name is
// UTF-8 here though it is stored as the single byte E9, and the colour 0x1FFFFFFF appears as
// decimal 536870911.
constexpr const char* SampleJson = R"({
  "format": "vtl",
  "version": 13,
  "fontName": "Arial",
  "fontSize": 10,
  "reserved": 0,
  "shadows": false,
  "pages": [
    {
      "title": "",
      "width": 529200,
      "height": 748440,
      "layers": [
        {
          "attribute": -1,
          "objects": [
            {
              "tag": 2,
              "class": "TTestBox",
              "Bounds": [0, 0, 100, 50],
              "Name": "Café",
              "Anchors": 1,
              "LineWidth": 666,
              "LineColor": 536870911,
              "Text": "a \"quote\"\n",
              "LinkPoints": [
                [0.5, 0.5],
                [0.5, 0],
                [0.5, 1],
                [0, 0.5],
                [1, 0.5]
              ]
            },
            {
              "tag": 2,
              "class": "TTestBox",
              "Bounds": [200, 0, 300, 50],
              "Name": "",
              "Anchors": 0,
              "LineWidth": 0,
              "LineColor": 255,
              "Text": "",
              "LinkPoints": [
                [0.5, 0.5],
                [0.5, 0],
                [0.5, 1],
                [0, 0.5],
                [1, 0.5]
              ]
            },
            {
              "tag": 5,
              "class": "TTestConnector",
              "Bounds": [100, 25, 200, 25],
              "Name": "c",
              "Anchors": 0,
              "Links": [
                [0, 4],
                null
              ]
            }
          ]
        }
      ]
    }
  ],
  "globalLayer": {
    "attribute": -1,
    "objects": [
      {
        "tag": 2,
        "class": "TTestBox",
        "Bounds": [1, 2, 3, 4],
        "Name": "s",
        "Anchors": 0,
        "LineWidth": 1,
        "LineColor": 2,
        "Text": "",
        "LinkPoints": [
          [0.5, 0.5],
          [0.5, 0],
          [0.5, 1],
          [0, 0.5],
          [1, 0.5]
        ]
      }
    ]
  }
}
)";

// A sheet of the default width holding one test box, in a palette file of the given version (the box's
// record has the anchors byte from version 13 on).
std::vector<uint8_t> PaletteBytes(int version, int32_t nextY = 40320, std::string_view signature = "VTp")
{
  TBytes box;
  box.Short("Box").I32(20160).I32(20160).I32(98280).I32(32760);
  if (version >= 13) box.U8(0);
  box.I32(666).I32(0).Long("");
  TBytes body;
  // Width, NextY and the object count, then tag and record as in a diagram's layer. The width
  // 216720 is 86 mm at 2520 units per millimetre.
  body.I32(216720).I32(nextY).U16(1).U8(TTestBox::Tag).Append(box);
  return DocumentFileBytes(body, version, signature);
}

TEST_F(ConvertTool, InfoDescribesEveryPageLayerAndObject)
{
  const TRun run = Convert({"info", File("sample.vtl", SampleDocument())});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, SampleJson);
}

TEST_F(ConvertTool, ResaveWritesTheCurrentVersionWithTheSameContent)
{
  const std::string in = File("old.vtl", SampleDocument());
  const std::string out = (dir / "new.vtl").string();
  const TRun run = Convert({"resave", in, out});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::string saved = Contents(out);
  // The header is a length byte 3, the signature VTl and the version as two bytes, low byte first:
  // hex 13 is 19. The explicit length 6 keeps the zero byte, where a plain literal would end.
  EXPECT_EQ(saved.substr(0, 6), std::string("\3VTl\x13\0", 6));

  std::string expected = SampleJson;
  // The 13 given as length is the number of characters in "version": 13 with its quotes, not the
  // version. Everything else must survive unchanged, including the connector's null end.
  expected.replace(expected.find("\"version\": 13"), 13, "\"version\": 19");
  EXPECT_EQ(Convert({"info", out}).out, expected);
}

TEST_F(ConvertTool, InfoAndResaveReadEveryVersionAndResaveWritesAPaletteOfTheCurrentOne)
{
  // Version 12 is the one whose records lack the anchors byte; 19 is the version resave writes.
  for (const int version : {12, 17, 19}) {
    SCOPED_TRACE(version);
    const std::string in = File("old.vtp", PaletteBytes(version));
    const TRun info = Convert({"info", in});
    ASSERT_EQ(info.code, 0) << info.err;
    const std::vector<std::string> fields = {"\"format\": \"vtp\"", "\"version\": " + std::to_string(version),
                                             "\"sheetWidth\": 216720", "\"nextY\": 40320", "\"class\": \"TTestBox\"",
                                             "\"Bounds\": [20160, 20160, 98280, 32760]"};
    for (const std::string& field : fields)
      EXPECT_NE(info.out.find(field), std::string::npos) << field << " in " << info.out;

    // The upper-case extension must select the palette format too.
    const std::string out = Out("new.VTP");
    const TRun resave = Convert({"resave", in, out});
    ASSERT_EQ(resave.code, 0) << resave.err;
    EXPECT_EQ(Contents(out).substr(0, 6), std::string("\3VTp\x13\0", 6));
    std::string expected = info.out;
    expected.replace(expected.find("\"version\": " + std::to_string(version)), 13, "\"version\": 19");
    EXPECT_EQ(Convert({"info", out}).out, expected);
  }
}

TEST_F(ConvertTool, TheExtensionDecidesWhichKindOfFileIsExpected)
{
  // Each file carries the signature of the kind its extension does not promise. The palette is
  // complete as such, so its refusal shows that the content does not override the extension.
  const std::string documentAsPalette = File("document.vtp", DocumentFileBytes(TBytes().I32(1), 19, "VTl"));
  const std::string paletteAsDocument = File("palette.vtl", PaletteBytes(19));
  const std::string out = Out("out");
  for (const auto& [file, message] : {std::pair{documentAsPalette, "Invalid template palette"},
                                      std::pair{paletteAsDocument, "Invalid diagram"}}) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"info", file},
                                                 {"resave", file, out + ".vtp"},
                                                 {"render", file, "-o", out + ".png"}}) {
      SCOPED_TRACE(args[0] + " " + file);
      const TRun run = Convert(args);
      EXPECT_EQ(run.code, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, "vantrel-convert: " + file + ": " + message + "\n");
    }
  }
  EXPECT_FALSE(fs::exists(out + ".vtp"));
  EXPECT_FALSE(fs::exists(out + ".png"));
}

TEST_F(ConvertTool, RenderDrawsTheSheetAsOnePageOfItsSizeOnThePaletteBackground)
{
  constexpr TColor fill = RGBColor(0x20, 0x60, 0xC0);
  TTemplateSheet sheet;
  auto ellipse = TEllipseObject().CreateFrom(nullptr);
  ellipse->Bounds = {0, 0, 64008, 32004};  // an inch by half an inch
  static_cast<TEllipseObject&>(*ellipse).FillColor = fill;
  sheet.InsertTemplate(*ellipse);
  sheet.SaveToFile(Out("one.vtp"));

  const TRun run = Convert({"render", Out("one.vtp"), "-o", Out("one.png"), "--no-antialias"});
  ASSERT_EQ(run.code, 0) << run.err;
  TLinearBitmap picture;
  picture.LoadFromFile(Out("one.png"));
  // The sheet's 86 mm by its NextY at 96 dots per inch.
  EXPECT_EQ(picture.Width(), 325);
  // 64008 units make an inch, so the width of 216720 units gives 325.04 pixels, rounded to 325;
  // the height is rounded the same way from the sheet's NextY.
  EXPECT_EQ(picture.Height(), std::lrint(sheet.NextY * 96.0 / 64008));
  EXPECT_EQ(picture.GetPixel(200, 5), PaletteBackgroundColor);
  // The ellipse is 96 by 48 pixels, so this is its centre when it starts about 30 pixels from the
  // sheet's left and top edges. The pixel at (200, 5) lies to the right of it and above it.
  EXPECT_EQ(picture.GetPixel(30 + 48, 30 + 24), fill);
  EXPECT_NE(Convert({"render", Out("one.vtp"), "-o", Out("two.png"), "--page", "2"}).err.find("has no page 2 (it has 1)"),
            std::string::npos);
}

TEST_F(ConvertTool, RenderOfAPaletteClaimingAnAbsurdHeightFailsOrDrawsOnePixel)
{
  // 2000000000 units are about 2,999,625 pixels at 96 dots per inch; times the width of 325 that
  // is some 975 million pixels, far above the limit of 256 M.
  const std::string tall = File("tall.vtp", PaletteBytes(19, 2000000000));
  const TRun refused = Convert({"render", tall, "-o", Out("tall.png")});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "vantrel-convert: " + tall + ": Picture too large (limit 256 M pixels)\n");
  EXPECT_FALSE(fs::exists(Out("tall.png")));

  // A negative NextY is not an error: the picture is drawn one pixel high.
  const TRun flat = Convert({"render", File("flat.vtp", PaletteBytes(19, -40320)), "-o", Out("flat.png")});
  ASSERT_EQ(flat.code, 0) << flat.err;
  TLinearBitmap picture;
  picture.LoadFromFile(Out("flat.png"));
  EXPECT_EQ(picture.Width(), 325);
  EXPECT_EQ(picture.Height(), 1);
}

TEST_F(ConvertTool, FailuresWriteOneLineAndNothingElse)
{
  std::vector<uint8_t> truncated = SampleDocument();
  truncated.resize(truncated.size() - 10);
  std::vector<uint8_t> corrupt = SampleDocument();
  // Byte 6 is the first after the six header bytes and begins the deflate data. Its bits 1 and 2
  // are the block type, and setting both gives 3, which deflate reserves as an error.
  corrupt[6] |= 0x06;  // block type 3
  std::vector<uint8_t> laterVersion = SampleDocument();
  // Byte 4 is the low byte of the version; 20 is one above the newest, 19.
  laterVersion[4] = 20;
  std::vector<uint8_t> unknownClass = SampleDocument();
  TBytes ellipse;
  // The body stops right after tag 3 with no record behind it, so the expected message shows that
  // the class is looked up before anything of the object is read.
  ellipse.Short("").I32(10).I32(0).U8(0).U16(1).I32(1).I32(1).Short("").U16(1).I32(-1).U16(1).U8(3);
  const std::string missing = (dir / "missing.vtl").string();
  const TObjectClassRegistrar noEllipse{3, nullptr};  // whatever this build contains

  // x.vtl and p.vtp both have an empty body: the first fails on its signature, the second has a
  // valid one and fails on the missing data.
  const struct {
    std::vector<std::string> args;
    std::string message;  // after "vantrel-convert: "
  } cases[] = {
      {{"info", File("t.vtl", truncated)}, File("t.vtl", truncated) + ": Read less than expected"},
      {{"info", File("c.vtl", corrupt)}, File("c.vtl", corrupt) + ": Error in compressed data"},
      {{"info", File("v.vtl", laterVersion)}, File("v.vtl", laterVersion) + ": File from later program version"},
      {{"info", File("x.vtl", DocumentFileBytes(TBytes(), 19, "VTx"))}, (dir / "x.vtl").string() + ": Invalid diagram"},
      {{"info", File("p.vtp", DocumentFileBytes(TBytes(), 19, "VTp"))}, (dir / "p.vtp").string() + ": Read less than expected"},
      {{"info", File("e.vtl", DocumentFileBytes(ellipse, 19))},
       (dir / "e.vtl").string() + ": Object class TEllipseObject is not available"},
      {{"info", File("empty.vtl", {})}, (dir / "empty.vtl").string() + ": Read less than expected"},
      {{"info", missing}, missing + ": Error opening \"" + missing + "\" - No such file or directory"},
      {{"resave", File("c.vtl", corrupt), (dir / "out.vtl").string()}, File("c.vtl", corrupt) + ": Error in compressed data"},
      {{"info"}, "info expects FILE (see vantrel-convert --help)"},
      {{"resave", "a"}, "resave expects IN OUT (see vantrel-convert --help)"},
      {{"draw", "a"}, "unknown command 'draw' (see vantrel-convert --help)"},
      {{}, "no command given (see vantrel-convert --help)"},
  };
  for (const auto& c : cases) {
    const TRun run = Convert(c.args);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vantrel-convert: " + c.message + "\n");
  }
  EXPECT_FALSE(fs::exists(dir / "out.vtl"));
}

TEST_F(ConvertTool, AResaveOverAFolderOrAFifoIsRefusedAndLeavesItAlone)
{
  const std::string in = File("in.vtl", SampleDocument());
  const fs::path folder = dir / "out.vtl";
  fs::create_directory(folder);
  const fs::path fifo = dir / "pipe.vtl";
  // Opening a pipe for writing normally blocks until a reader appears, so a tool that opened the
  // target before checking its kind would hang here instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const size_t before = Entries();
  for (const fs::path& target : {folder, fifo}) {
    const TRun run = Convert({"resave", in, target.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "vantrel-convert: " + target.string() + ": Not a regular file\n");
    // Still three: in.vtl, the folder and the pipe. A temporary file left beside the target would
    // raise the count.
    EXPECT_EQ(Entries(), before);
  }
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(ConvertTool, ImageConvertsBetweenFormatsByExtension)
{
  TLinearBitmap picture;
  // Seven pixels of three bytes make rows of 21 bytes, which BMP pads to 24, and the 35 different
  // colours fit in a GIF palette, so that the conversion to GIF need not lose any.
  picture.New(7, 5, 0, pf24bit);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) picture.SetPixel(x, y, RGBColor(uint8_t(x * 30), uint8_t(y * 50), 200));
  const std::string png = (dir / "in.png").string();
  picture.SaveToFile(png);

  for (const char* ext : {"bmp", "pcx", "gif", "mng", "png"}) {
    const std::string converted = (dir / (std::string("out.") + ext)).string();
    const std::string back = (dir / (std::string("back-") + ext + ".png")).string();
    ASSERT_EQ(Convert({"image", png, converted}).code, 0) << ext;
    ASSERT_EQ(Convert({"image", converted, back}).code, 0) << ext;
    TLinearBitmap reloaded;
    reloaded.LoadFromFile(back);
    ASSERT_EQ(reloaded.Width(), 7) << ext;
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) EXPECT_EQ(reloaded.GetPixel(x, y), picture.GetPixel(x, y)) << ext << x << y;
  }

  const size_t before = Entries();
  const TRun unsupported = Convert({"image", png, (dir / "out.xyz").string()});
  EXPECT_EQ(unsupported.code, 1);
  EXPECT_EQ(unsupported.err, "vantrel-convert: " + (dir / "out.xyz").string() + ": Unsupported file format: XYZ\n");
  const std::string notPicture = File("doc.png", SampleDocument());
  const TRun garbage = Convert({"image", notPicture, (dir / "o.bmp").string()});
  EXPECT_EQ(garbage.code, 1);
  EXPECT_EQ(garbage.out, "");
  EXPECT_EQ(Entries(), before + 1);  // only doc.png was added: no partial output
}

// A document whose one text object carries 2 MB of text (a few KB compressed), and one with a picture of
// 2 M pixels; both of classes the program itself reads.
std::vector<uint8_t> SavedFile(TDiagramContainer& doc)
{
  TMemStream stream;
  doc.SaveToStream(stream);
  return MemStreamBytes(stream);
}

std::vector<uint8_t> LargeTextDocument()
{
  TDiagramContainer doc;
  (*doc[0])[0]->AddObject(std::make_unique<TTextObject>(std::string(2 * LimitUnit, 't')));
  return SavedFile(doc);
}

std::vector<uint8_t> LargePictureDocument()
{
  TLinearBitmap picture;
  // 2048 by 1024 is 2,097,152 pixels, exactly twice 1,048,576: the test below expects a limit of 1
  // to refuse it and a limit of 2 to accept it.
  picture.New(2048, 1024, 0, pf8bit);
  picture.Fill(7);
  TDiagramContainer doc;
  (*doc[0])[0]->AddObject(std::make_unique<TBitmapObject>(picture, nullptr));
  return SavedFile(doc);
}

TEST_F(ConvertTool, TheLimitOptionsRefuseWhatIsTooLargeInOneLine)
{
  const std::string text = File("text.vtl", LargeTextDocument());
  const std::string picture = File("picture.vtl", LargePictureDocument());
  const std::string out = (dir / "out.vtl").string();
  const std::string documentTooLarge = ": Document too large (limit 1 MB)";
  const std::string pictureTooLarge = ": Picture too large (limit 1 M pixels)";
  // The options are tried before the command, after its arguments and with an equals sign. The
  // text passes at 3 because the document has further bytes beside its 2 MB of text.
  const struct {
    std::vector<std::string> args;
    std::string error;  // after "vantrel-convert: "; empty for success
  } cases[] = {
      {{"info", text}, ""},
      {{"--max-document-mb", "1", "info", text}, text + documentTooLarge},
      {{"info", text, "--max-document-mb=1"}, text + documentTooLarge},
      {{"resave", text, out, "--max-document-mb", "1"}, text + documentTooLarge},
      {{"--max-document-mb", "3", "info", text}, ""},
      {{"info", picture}, ""},
      {{"--max-picture-mpx", "1", "info", picture}, picture + pictureTooLarge},
      {{"render", picture, "-o", (dir / "out.png").string(), "--max-picture-mpx", "1"}, picture + pictureTooLarge},
      {{"--max-picture-mpx", "2", "info", picture}, ""},
      {{"--max-document-mb", "0", "info", text}, "--max-document-mb expects a positive number (see vantrel-convert --help)"},
      {{"--max-picture-mpx", "x", "info", text}, "--max-picture-mpx expects a positive number (see vantrel-convert --help)"},
      {{"info", text, "--max-picture-mpx"}, "--max-picture-mpx needs a value (see vantrel-convert --help)"},
  };
  for (const auto& c : cases) {
    const TRun run = Convert(c.args);
    if (c.error.empty()) {
      EXPECT_EQ(run.code, 0) << c.args[1] << run.err;
      EXPECT_EQ(run.err, "");
      continue;
    }
    EXPECT_EQ(run.code, 1) << c.error;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "vantrel-convert: " + c.error + "\n");
  }
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(dir / "out.png"));
}

int64_t AllocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
  return int64_t(__sanitizer_get_current_allocated_bytes());
#else
  return int64_t(mallinfo2().uordblks);
#endif
}

// Counts what reaches it and the most memory in use while it does, above what was in use at Start.
class TMemoryWatchingBuffer : public std::streambuf {
public:
  int64_t Start = AllocatedBytes();
  int64_t Bytes = 0;
  int64_t PeakGrowth = 0;

private:
  // Taken at each write, not continuously: memory that is allocated and freed between two writes
  // goes unnoticed.
  void Sample() { PeakGrowth = std::max(PeakGrowth, AllocatedBytes() - Start); }
  // No buffer area is ever set up, so all output arrives here or in overflow, and the text is
  // counted and dropped; storing it would add to the memory being measured.
  std::streamsize xsputn(const char*, std::streamsize n) override
  {
    Sample();
    Bytes += n;
    return n;
  }
  int overflow(int c) override
  {
    Sample();
    ++Bytes;
    return c;
  }
};

TEST_F(ConvertTool, InfoWritesAFullPageAsItGoes)
{
  TDiagramContainer doc;
  // 65535 is the largest number that the 16-bit object count of a layer can hold.
  for (int i = 0; i < 65535; ++i) AddBox(*(*doc[0])[0], {i, i, i + 10, i + 10}).Text = "box";
  const std::string file = File("full.vtl", SavedFile(doc));
  doc.New();
  // What the loaded document itself takes.
  const int64_t before = AllocatedBytes();
  doc.LoadFromFile(file);
  const int64_t loaded = AllocatedBytes() - before;
  doc.New();

  TMemoryWatchingBuffer watched;
  std::ostream out(&watched);
  std::ostringstream err;
  ASSERT_EQ(RunConvert({"info", file}, out, err), 0) << err.str();
  EXPECT_GT(watched.Bytes, 16 << 20) << "the JSON of 65535 objects";
  // The run loads the same file into a document of its own, so that share is subtracted from the
  // peak and the remainder is what writing needs. It must stay below 1 MiB while more than 16 MiB
  // go out, which a JSON text assembled in full before writing would exceed.
  EXPECT_LT(watched.PeakGrowth - loaded, 1 << 20)
      << "memory beside the document's own while " << watched.Bytes << " bytes were written";
}

TEST_F(ConvertTool, ImageKeepsWhatAPngFileSaysBesidesItsPixels)
{
  TLinearBitmap picture(8, pf8bit, 2);
  // The values run from 0 to 8, all below 16, so each index fits in 4 bits although the bitmap
  // holds a byte per pixel.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) picture.ScanLine(y)[x] = uint8_t((x + y) % 16);
  // A palette entry has three bytes; setting just the first gives sixteen different colours, from
  // 5 to 155.
  for (int i = 0; i < 16; ++i) picture.Palette()[3 * i] = uint8_t(10 * i + 5);
  auto info = std::make_shared<TPictureSideInfo>();
  // gAMA stores the value times 100000, here 45455, so five decimals survive the round trip.
  info->Gamma = 0.45455;
  info->TransparentColor = 3;
  info->BitDepth = 4;
  picture.SetSideInfo(info);
  const std::string in = (dir / "in.png").string(), out = (dir / "out.png").string();
  picture.SaveToFile(in);
  // Byte 24 of a PNG follows the 8-byte signature, the first chunk's length and type (4 + 4) and
  // the width and height (4 + 4).
  ASSERT_EQ(Contents(in)[24], 4) << "the bit depth in the header";

  ASSERT_EQ(Convert({"image", in, out}).code, 0);
  const std::string written = Contents(out);
  EXPECT_EQ(written[24], 4) << "a 4-bit palette stays 4-bit";
  EXPECT_NE(written.find("gAMA"), std::string::npos);
  EXPECT_NE(written.find("tRNS"), std::string::npos);
  TLinearBitmap back;
  back.LoadFromFile(out);
  ASSERT_TRUE(back.SideInfo());
  EXPECT_DOUBLE_EQ(back.SideInfo()->Gamma, 0.45455);
  EXPECT_EQ(back.SideInfo()->TransparentColor, 3);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(back.GetPixel(x, 1), picture.GetPixel(x, 1)) << x;
}

// An icon file with one 32-bit image of two pixels: opaque red, then half-transparent blue.
std::vector<uint8_t> TwoPixelIcon()
{
  TBytes icon;
  icon.U16(0).U16(1).U16(1);                           // directory: an icon file with one image
  icon.U8(2).U8(1).U8(0).U8(0).U16(1).U16(32);          // 2 x 1, 32 bits
  // 52 bytes of image: a 40-byte header, two pixels of 4 bytes and one mask row padded to 4. It
  // starts at 22, after the 6-byte directory header and one 16-byte entry.
  icon.I32(40 + 8 + 4).I32(6 + 16);                     // its size and offset
  // The height is given as 2 for a picture one row high, because in an icon it covers the colour
  // rows and the mask rows together.
  icon.I32(40).I32(2).I32(2).U16(1).U16(32).I32(0).I32(8 + 4).I32(0).I32(0).I32(0).I32(0);
  icon.U8(0).U8(0).U8(255).U8(255).U8(255).U8(0).U8(0).U8(128);  // blue, green, red, alpha
  icon.I32(0);                                                  // the mask hides nothing
  return icon.Data();
}

TEST_F(ConvertTool, ImageTurnsIconAlphaIntoWhatTheTargetTakes)
{
  const std::string icon = File("icon.ico", TwoPixelIcon());
  const std::string png = (dir / "icon.png").string(), bmp = (dir / "icon.bmp").string();
  ASSERT_EQ(Convert({"image", icon, png}).code, 0);
  ASSERT_EQ(Convert({"image", icon, bmp}).code, 0);

  // The setting stays on the loader after the load, so it is switched off again before the next
  // picture is read. The alpha channel comes from the loader as a separate bitmap.
  PngLoader().SetLoadAlpha(true);
  TLinearBitmap withAlpha;
  withAlpha.LoadFromFile(png);
  PngLoader().SetLoadAlpha(false);
  const std::unique_ptr<TLinearBitmap> alpha = PngLoader().TakeAlphaChannel();
  ASSERT_EQ(withAlpha.PixelFormat(), pf24bit);
  ASSERT_TRUE(alpha);
  EXPECT_EQ(withAlpha.GetPixel(0, 0), RGBColor(255, 0, 0));
  EXPECT_EQ(withAlpha.GetPixel(1, 0), RGBColor(0, 0, 255));
  EXPECT_EQ(alpha->ScanLine(0)[0], 255);
  EXPECT_EQ(alpha->ScanLine(0)[1], 128);

  TLinearBitmap onWhite;
  onWhite.LoadFromFile(bmp);
  ASSERT_EQ(onWhite.PixelFormat(), pf24bit);
  EXPECT_EQ(onWhite.GetPixel(0, 0), RGBColor(255, 0, 0));
  // With alpha 128 the white behind keeps 127 of 255 parts: red and green become 127, and blue 128
  // + 127 = 255.
  EXPECT_EQ(onWhite.GetPixel(1, 0), RGBColor(127, 127, 255)) << "half of blue, half of white";
}

TEST_F(ConvertTool, TheProgramKeepsStandardOutputEmptyOnFailure)
{
  // The real program, for its exit code and streams.
  TBytes body;
  body.Short("").I32(10).I32(0).U8(0).U16(1).I32(1).I32(1).Short("").U16(1).I32(-1).U16(1).U8(13);
  const std::string doc = File("bad-tag.vtl", DocumentFileBytes(body, 19));
  const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
  const std::string command = std::string(VT_CONVERT_PROGRAM) + " info '" + doc + "' > '" + out + "' 2> '" + err + "'";
  // std::system returns a wait status, not the exit code, so the code has to be taken out of it
  // with the macros below.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(Contents(out), "");
  EXPECT_EQ(Contents(err), "vantrel-convert: " + doc + ": Invalid diagram\n");

  // A budget's refusal is the same one line.
  const std::string text = File("text.vtl", LargeTextDocument());
  const std::string limited =
      std::string(VT_CONVERT_PROGRAM) + " --max-document-mb 1 info '" + text + "' > '" + out + "' 2> '" + err + "'";
  const int limitedStatus = std::system(limited.c_str());
  ASSERT_TRUE(WIFEXITED(limitedStatus));
  EXPECT_EQ(WEXITSTATUS(limitedStatus), 1);
  EXPECT_EQ(Contents(out), "");
  EXPECT_EQ(Contents(err), "vantrel-convert: " + text + ": Document too large (limit 1 MB)\n");

  // The window library's notes (here: no runtime folder) never reach standard error.
  const std::string metafile = std::string(VT_TEST_DATA) + "/metafiles/shapes.emf";
  const std::string image = "env -u XDG_RUNTIME_DIR " + std::string(VT_CONVERT_PROGRAM) + " image '" + metafile +
                            "' '" + (dir / "shapes.png").string() + "' 2> '" + err + "'";
  EXPECT_EQ(std::system(image.c_str()), 0);
  EXPECT_EQ(Contents(err), "");

  const std::string help = std::string(VT_CONVERT_PROGRAM) + " --help > '" + out + "'";
  EXPECT_EQ(std::system(help.c_str()), 0);
  EXPECT_NE(Contents(out).find("vantrel-convert resave IN OUT"), std::string::npos);
}

} // namespace
} // namespace vt::test
