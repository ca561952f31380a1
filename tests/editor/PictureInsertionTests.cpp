// New objects from outside data, without the window: the sizes of pasted and inserted pictures (64-bit,
// refused when empty or out of range), pasted text, the masks that PNG files give, the readers' settings
// around each load, and the pictures Copy offers to other programs.
#include "dialogs/PictureOpenDialog.h"
#include "editor/ClipboardPictures.h"
#include "editor/DiagramMimeData.h"
#include "editor/PictureInsertion.h"

#include "export/PageExport.h"
#include "foundation/Errors.h"
#include "foundation/MemStreamBytes.h"
#include "imaging/BitmapLoader.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PNGLoader.h"
#include "imaging/PngWriter.h"
#include "model/DiagramLayer.h"
#include "objects/BitmapObject.h"
#include "objects/MetafileObject.h"
#include "objects/RectangleObject.h"
#include "objects/TextObject.h"
#include "platform/ClipboardFormats.h"
#include "platform/EmfPlayer.h"
#include "platform/EmfRecorder.h"
#include "platform/Metafile.h"
#include "tests/support/WidgetTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>

namespace vt {
namespace {

constexpr int ScreenDpi = 96;
// Pixels per document unit. An inch has 64008 units, which is 2520 to the millimetre, and at 96
// per inch a pixel is 666.75 units.
constexpr double ScreenScale = ScreenDpi / 64008.0;

TEST(PastedText, EveryLineBreakBecomesOneNewLineCode)
{
  struct Case { QString text; std::string markup; bool replaced; };
  // A \r\n pair has to count as one break, otherwise the first row would give two codes. The last
  // row tells a typed question mark from one that stands for a lost character: the markup is "a?b"
  // both times and only Replaced differs. The Chinese text is split into two literals because the
  // hex escape would otherwise take the b as one more digit.
  const Case cases[] = {
    {"a\r\nb", "a\\nb", false},
    {"a\rb", "a\\nb", false},
    {"a\nb", "a\\nb", false},
    {"a\r\n\r\nb", "a\\n\\nb", false},
    {"a\n\rb", "a\\n\\nb", false},  // a line feed, then a carriage return of the next break
    {"a\r\n", "a\\n", false},
    {QString::fromUtf8("\xC3\xA9 \xE2\x82\xAC"), "\xE9 \x80", false},  // e acute and the euro sign have bytes
    {QString::fromUtf8("a\xE4\xB8\xAD" "b"), "a?b", true},            // a Chinese character has none
    {"a?b", "a?b", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const TMarkupText text = MarkupOfPlainText(c.text);
    EXPECT_EQ(text.Markup, c.markup);
    EXPECT_EQ(text.Replaced, c.replaced);
  }
}

TEST(PastedText, TheObjectIsAsLargeAsItsLines)
{
  const TFont font{.Name = "Arial", .Height = -13};
  const auto one = NewTextObject("abc", {100, 200}, font, ScreenScale);
  const auto two = NewTextObject("abc\\nabc", {100, 200}, font, ScreenScale);
  EXPECT_EQ(one->Text, "abc");
  EXPECT_EQ(one->Bounds.Left, 100);
  EXPECT_EQ(one->Bounds.Top, 200);
  EXPECT_GT(one->Bounds.Width(), 0);
  EXPECT_EQ(two->Bounds.Width(), one->Bounds.Width()) << "the widest line, not the whole text in one";
  // One pixel is about 667 units, so a tolerance of 700 allows one pixel of rounding between the
  // two heights, but not a missing line.
  EXPECT_NEAR(two->Bounds.Height(), 2 * one->Bounds.Height(), 700);
}

TEST(NewObjects, SizesAreComputedInSixtyFourBitsAndRefusedOutOfRange)
{
  // 40,000 pixels at 96 per inch: 40000 x 64008 overflows 32 bits on the way.
  EXPECT_EQ(BitmapUnits(40000, ScreenDpi), 26670000);
  // The constructor takes the width, the format and then the height, so this is 40,000 by 2
  // pixels. Two rows come to 2 x 64008 / 96 = 1333.5 units, which is cut to 1333 below.
  TLinearBitmap wide(40000, pf24bit, 2);
  wide.Clear(0x00FF00);
  const auto object = NewBitmapObject(wide, nullptr, {-5000, 7000}, ScreenDpi);
  EXPECT_EQ(object->Bounds, (TRect{-5000, 7000, -5000 + 26670000, 7000 + 1333}));

  constexpr int32_t Top = std::numeric_limits<int32_t>::max();
  struct Case { TPoint at; int64_t width, height; };
  // Zero and negative sides, a width of 2^32 that would become 0 if it were narrowed to 32 bits,
  // and corners 5 below the largest coordinate, whose far edge would pass it by 5.
  const Case refused[] = {
    {{0, 0}, 0, 10}, {{0, 0}, 10, 0}, {{0, 0}, -5, 10}, {{0, 0}, int64_t(1) << 32, 10},
    {{Top - 5, 0}, 10, 10}, {{0, Top - 5}, 10, 10},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    try {
      // The exception is caught by hand so that its text can be compared. It has to carry the full
      // 64-bit size, such as 4294967296 x 10, and it names the size even where the position is
      // what pushes the edge out of range.
      NewObjectRect(c.at, c.width, c.height);
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Invalid object size: " + std::to_string(c.width) + " x " + std::to_string(c.height));
    }
  }
  // The far edge may land exactly on the largest 32-bit value.
  EXPECT_EQ(NewObjectRect({Top - 10, 0}, 10, 1), (TRect{Top - 10, 0, Top, 1}));

  // Toward zero on both sides of the origin.
  EXPECT_EQ(GridCorner({5100, -5100}, {2520, 2520}), (TPoint{5040, -5040}));
  // Each axis has its own step, and a step of 0 or 1 leaves the coordinate as it is, so a zero
  // step must not reach a division.
  EXPECT_EQ(GridCorner({5100, 13}, {0, 1}), (TPoint{5100, 13}));
}

// An enhanced metafile whose header claims the frame (in hundredths of a millimetre).
TMetafile MetafileWithFrame(const TRect& frame)
{
  // Starting from a real recording keeps the other header fields valid; only the frame is
  // overwritten.
  TEmfRecorder recorder({10, 10});
  std::vector<uint8_t> bytes = recorder.Finish().Bytes();
  // The frame starts at byte 24 of an EMF header, after the record type, the record size and the
  // 16 bytes of the bounds. Its four signed 32-bit fields are stored low byte first, and the cast
  // to uint32_t makes the shifts well defined for negative values.
  const int32_t fields[] = {frame.Left, frame.Top, frame.Right, frame.Bottom};
  for (int i = 0; i < 4; ++i)
    for (int b = 0; b < 4; ++b) bytes[size_t(24 + 4 * i + b)] = uint8_t(uint32_t(fields[i]) >> (8 * b));
  return TMetafile(bytes);
}

TEST(NewObjects, MetafilesTakeTheSizeOfTheirFrame)
{
  // The frame is 1000 x 500 hundredths of a millimetre, so 10 x 5 mm at 2520 units each gives
  // 25200 x 12600. The frame's own offset of 100 does not move the object, whose corner is the
  // point passed in.
  const auto object = NewMetafileObject(MetafileWithFrame({100, 100, 1100, 600}), {0, 2520});
  EXPECT_EQ(object->Bounds, (TRect{0, 2520, 25200, 2520 + 12600}));
  EXPECT_EQ(object->Name, "Metafile");
  // No width, no height, then a right edge before the left and a bottom above the top.
  for (const TRect& frame : {TRect{0, 0, 0, 500}, TRect{0, 0, 500, 0}, TRect{1000, 0, 0, 500}, TRect{0, 500, 500, 0}}) {
    SCOPED_TRACE(std::to_string(frame.Right - frame.Left) + " x " + std::to_string(frame.Bottom - frame.Top));
    EXPECT_THROW(NewMetafileObject(MetafileWithFrame(frame), {0, 0}), Exception);
  }
}

TPngSaveInfo Transparent(int32_t color)
{
  TPngSaveInfo info;
  info.TransparentColor = color;
  return info;
}

TPngSaveInfo WithAlpha(const TLinearBitmap& alpha)
{
  TPngSaveInfo info;
  // Only the address is stored, so the alpha bitmap has to outlive every write that uses this
  // info.
  info.AlphaChannel = &alpha;
  return info;
}

// Picture files written into a folder of the test's own.
class PictureFiles : public testing::Test {
protected:
  // Transparency travels in TPngSaveInfo, so a picture that needs it goes through WritePng.
  // Without png, the path is all that SaveToFile receives, so the extension in name matters.
  std::string Write(const std::string& name, const TLinearBitmap& picture, const TPngSaveInfo* png = nullptr)
  {
    const std::string path = folder_.filePath(QString::fromStdString(name)).toStdString();
    if (png) {
      TMemStream file;
      WritePng(file, picture, *png, false);
      const std::vector<uint8_t> bytes = MemStreamBytes(file);
      FILE* out = std::fopen(path.c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
    } else {
      picture.SaveToFile(path);
    }
    return path;
  }

  static std::unique_ptr<TBitmapObject> Insert(const std::string& path)
  {
    std::unique_ptr<TBaseObject> object = PictureObjectFromFile(path, {0, 0}, ScreenDpi, nullptr);
    auto* bitmap = dynamic_cast<TBitmapObject*>(object.get());
    EXPECT_NE(bitmap, nullptr);
    // The base pointer gives up the object before the typed one takes it, as two owners would
    // delete it twice.
    object.release();
    return std::unique_ptr<TBitmapObject>(bitmap);
  }

  // The mask's bytes, top row first, or none.
  static std::vector<int> MaskOf(const TBitmapObject& object)
  {
    std::vector<int> bytes;
    // An empty result means no mask at all, which is not the same as a mask filled with 255. A
    // mask that exists must match the bitmap's size, with one byte per pixel.
    if (!object.ColorKeyMask) return bytes;
    EXPECT_EQ(object.ColorKeyMask->Width(), object.Bitmap->Width());
    EXPECT_EQ(object.ColorKeyMask->Height(), object.Bitmap->Height());
    for (int y = 0; y < object.ColorKeyMask->Height(); ++y)
      for (int x = 0; x < object.ColorKeyMask->Width(); ++x) bytes.push_back(object.ColorKeyMask->ScanLine(y)[x]);
    return bytes;
  }

  // gtest builds a new fixture for each test, so no test sees the files of another, and the folder
  // is deleted with the fixture.
  QTemporaryDir folder_;
};

TEST_F(PictureFiles, ThePngTransparentColourOfEveryFormBecomesTheMask)
{
  TLinearBitmap palette(3, pf8bit, 1);
  // Palette entries take three bytes each, so index 7 is the middle byte of entry 2.
  palette.Palette()[3 * 2 + 1] = 200;  // entry 2 is green, the others black
  palette.ScanLine(0)[0] = 0, palette.ScanLine(0)[1] = 2, palette.ScanLine(0)[2] = 1;
  TLinearBitmap gray(3, pf8bit, 1);
  gray.SetGrayPalette();
  gray.ScanLine(0)[0] = 10, gray.ScanLine(0)[1] = 128, gray.ScanLine(0)[2] = 128;
  TLinearBitmap color(3, pf24bit, 1);
  color.SetPixel(0, 0, 0x0000FF), color.SetPixel(1, 0, 0x123456), color.SetPixel(2, 0, 0x0000FF);
  TLinearBitmap alpha(3, pf8bit, 1);
  alpha.SetGrayPalette();
  alpha.ScanLine(0)[0] = 255, alpha.ScanLine(0)[1] = 128, alpha.ScanLine(0)[2] = 0;

  struct Case { const char* name; const TLinearBitmap& picture; TPngSaveInfo info; std::vector<int> mask; };
  // The number given to Transparent is an index, a gray level or a colour, depending on the
  // picture. Matching pixels get 0 and the others 255, so the gray row 10, 128, 128 with 128 gives
  // 255, 0, 0. An alpha channel comes through unchanged, its middle value included.
  const Case cases[] = {
    {"palette", palette, Transparent(2), {255, 0, 255}},
    {"gray", gray, Transparent(128), {255, 0, 0}},
    {"colour", color, Transparent(0x0000FF), {0, 255, 0}},
    {"alpha channel", color, WithAlpha(alpha), {255, 128, 0}},
    {"no transparency", color, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto object = Insert(Write(std::string(c.name) + ".png", c.picture, &c.info));
    EXPECT_EQ(MaskOf(*object), c.mask);
    EXPECT_EQ(object->Name, "Bitmap " + std::string(c.name));
  }
  EXPECT_FALSE(PngLoader().LoadAlpha()) << "the reader's switch is back";
}

TEST_F(PictureFiles, APngsTransparencyNeverReachesALaterPictureOfAnotherFormat)
{
  // The four files share one size and one colour, so a mask or a transparent colour left over from
  // a PNG would fit the next picture and show up in MaskOf.
  TLinearBitmap color(2, pf24bit, 2);
  color.Clear(0x0000FF);
  TLinearBitmap alpha(2, pf8bit, 2);
  alpha.SetGrayPalette();
  alpha.Fill(0);
  const TPngSaveInfo withAlpha = WithAlpha(alpha);
  const TPngSaveInfo withColour = Transparent(0x0000FF);
  const std::string alphaPng = Write("alpha.png", color, &withAlpha);
  const std::string colourPng = Write("colour.png", color, &withColour);
  const std::string jpeg = Write("photo.jpg", color);
  const std::string bmp = Write("plain.bmp", color);

  // The order matters: each PNG is loaded directly before a picture without transparency. The
  // checks on the PNGs prove that there was something to carry over.
  EXPECT_FALSE(MaskOf(*Insert(alphaPng)).empty());
  EXPECT_TRUE(MaskOf(*Insert(jpeg)).empty()) << "a JPEG after an alpha PNG";
  EXPECT_FALSE(MaskOf(*Insert(colourPng)).empty());
  EXPECT_TRUE(MaskOf(*Insert(bmp)).empty()) << "a BMP of the same colour after a PNG naming it transparent";

  // A load that fails leaves the switch as it was too.
  FILE* broken = std::fopen(folder_.filePath("broken.png").toLocal8Bit().constData(), "wb");
  std::fputs("not a picture", broken);
  std::fclose(broken);
  EXPECT_THROW(Insert(folder_.filePath("broken.png").toStdString()), Exception);
  EXPECT_FALSE(PngLoader().LoadAlpha());
}

TEST_F(PictureFiles, MetafileFilesBecomeMetafileObjectsNamedAfterTheFile)
{
  const std::string path = folder_.filePath("plan.emf").toStdString();
  // 2540 hundredths of a millimetre are one inch, hence 64008 units across and 32004 down.
  const std::vector<uint8_t> bytes = MetafileWithFrame({0, 0, 2540, 1270}).Bytes();
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  const std::unique_ptr<TBaseObject> object = PictureObjectFromFile(path, {10, 20}, ScreenDpi, nullptr);
  ASSERT_TRUE(dynamic_cast<TMetafileObject*>(object.get()));
  EXPECT_EQ(object->Name, "Metafile plan");
  EXPECT_EQ(object->Bounds, (TRect{10, 20, 10 + 64008, 20 + 32004}));
}

TEST_F(PictureFiles, PreviewsAreReadByOurReadersAndFitTheirBox)
{
  TLinearBitmap wide(400, pf24bit, 100);
  wide.Clear(0x0000FF);
  // The width needs the stronger reduction, 400 / 200 = 2, and the height follows to keep the
  // shape: 200 x 50. The pixel check would also catch swapped red and blue bytes, since 0x0000FF
  // is red here.
  const QImage picture = PicturePreview(Write("wide.png", wide), QSize(200, 200));
  EXPECT_EQ(picture.size(), QSize(200, 50));
  EXPECT_EQ(picture.pixel(100, 25), qRgb(255, 0, 0));
  TLinearBitmap small(20, pf24bit, 10);
  small.Clear(0x00FF00);
  EXPECT_EQ(PicturePreview(Write("small.bmp", small), QSize(200, 200)).size(), QSize(20, 10)) << "never enlarged";

  const std::string emf = folder_.filePath("plan.emf").toStdString();
  const std::vector<uint8_t> bytes = MetafileWithFrame({0, 0, 2540, 1270}).Bytes();
  FILE* out = std::fopen(emf.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
  EXPECT_EQ(PicturePreview(emf, QSize(48, 48)).size(), QSize(48, 24));
  // A file that cannot be read gives a null image instead of an exception.
  EXPECT_TRUE(PicturePreview(folder_.filePath("none.png").toStdString(), QSize(48, 48)).isNull());
}

TEST_F(PictureFiles, ThePictureDialogShowsThePictureWhoseNameIsTyped)
{
  TLinearBitmap picture(40, pf24bit, 20);
  picture.Clear(0xFF0000);
  const std::string path = Write("blue.png", picture);
  ASSERT_TRUE(QDir(folder_.path()).mkdir("sub"));
  // Stays empty unless the callback gets to its end, so the last comparison fails if no dialog
  // opened or a widget was not found.
  std::optional<QSize> shown;
  // The answer has to be set up first, because SelectPictureFile blocks until its dialog is
  // closed.
  test::AnswerNextModal([&](QWidget& window) {
    auto& dialog = dynamic_cast<QFileDialog&>(window);
    auto* pane = dialog.findChild<QLabel*>("PreviewPane");
    // This is the name of the edit inside Qt's own dialog, so the lookup needs that dialog and not
    // the native one of the platform.
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(pane && name);
    // A folder first, which has no preview, then the picture. The preview is read on a worker thread and
    // arrives through the event loop.
    for (const char* typed : {"sub", "blue.png"}) {
      name->setText(typed);
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // processEvents returns early when nothing is waiting, so the sleep gives the worker its time.
    // The loop ends when a pixmap arrives and gives up after 200 rounds, at least one second, so a
    // lost preview cannot hang the test.
    for (int i = 0; i < 200 && pane->pixmap().isNull(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(5);
    }
    shown = pane->pixmap().size();
    // done() is protected in QFileDialog but public in QDialog, hence the call through the base
    // class.
    static_cast<QDialog&>(dialog).done(QDialog::Accepted);
  });
  // Used both ways: it goes in as the folder to start from and comes back as the path of the
  // chosen file.
  std::string chosen = folder_.filePath("").toStdString() + "/";
  EXPECT_TRUE(SelectPictureFile(chosen, "Pictures (*.png)|*.png"));
  EXPECT_EQ(chosen, path);
  EXPECT_EQ(shown, QSize(40, 20));
}

// The copied objects: a rectangle of 10 x 5 mm at (5 mm, 5 mm).
std::vector<uint8_t> OneRectangleRecord()
{
  TDiagramLayer layer;
  auto box = std::make_unique<TRectangleObject>();
  box->Bounds = {12600, 12600, 12600 + 25200, 12600 + 12600};
  // SaveSelection is not told which objects to take, so the flag has to mark this one.
  box->Selected = true;
  layer.AddObject(std::move(box));
  TMemStream record;
  layer.SaveSelection(record);
  return MemStreamBytes(record);
}

TSize EmfPixels(const std::vector<uint8_t>& emf)
{
  return EmfPictureSize(ReadEmfHeader(emf));
}

TEST(ClipboardPictures, TheShadowsOfTheCopyDecideTheSize)
{
  const TFont font{.Name = "Arial", .Height = -13};
  const double scale = 2 * ScreenScale;  // a clipboard scale of 2
  TClipboardPictures plain(OneRectangleRecord(), {false, font, scale, true});
  TClipboardPictures shadowed(OneRectangleRecord(), {true, font, scale, true});
  ASSERT_TRUE(plain.Fits());
  // At 2 x 96 / 64008 pixels per unit, 25200 units are 75.6 pixels, rounded to 76, and 2 more make
  // room for a margin of one pixel on each side: 78 x 40. The shadow adds 1890 units to both sides
  // before scaling, which gives 83 x 45.
  EXPECT_EQ(plain.Size(), (TSize{int32_t(std::nearbyint(25200 * scale)) + 2, int32_t(std::nearbyint(12600 * scale)) + 2}));
  EXPECT_EQ(shadowed.Size(), (TSize{int32_t(std::nearbyint((25200 + 1890) * scale)) + 2,
                                    int32_t(std::nearbyint((12600 + 1890) * scale)) + 2}));
  EXPECT_EQ(EmfPixels(plain.Emf()), plain.Size());
  EXPECT_EQ(EmfPixels(shadowed.Emf()), shadowed.Size());

  // The bitmaps, read back by our own readers: white around the rectangle, its black outline at (1, 1).
  for (const std::vector<uint8_t>& file : {plain.Png(), plain.Bmp()}) {
    TMemBlockStream stream(static_cast<const void*>(file.data()), int64_t(file.size()));
    TLinearBitmap picture;
    // The format is passed by name, so the first byte picks it: a BMP file begins with the letters
    // BM and a PNG file does not.
    picture.LoadFromStream(stream, file[0] == 'B' ? "BMP" : "PNG");
    EXPECT_EQ(picture.Width(), plain.Size().Width);
    EXPECT_EQ(picture.Height(), plain.Size().Height);
    EXPECT_EQ(picture.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(picture.GetPixel(1, 1), 0u);
  }
  const std::vector<uint8_t> svg = plain.Svg();
  EXPECT_NE(std::string(svg.begin(), svg.end()).find("<svg"), std::string::npos);
}

TEST(ClipboardPictures, ASelectionTooLargeForAPictureOffersOnlyTheObjects)
{
  TDiagramLayer layer;
  // Two small boxes far apart. Together they span 2,000,002,520 units, about 48 million pixels at
  // a scale of 16, while each coordinate still fits in 32 bits.
  for (const int32_t at : {0, 2000000000}) {
    auto box = std::make_unique<TRectangleObject>();
    box->Bounds = {at, at, at + 2520, at + 2520};
    box->Selected = true;
    layer.AddObject(std::move(box));
  }
  TMemStream record;
  layer.SaveSelection(record);
  const TDiagramMimeData data(MemStreamBytes(record), {false, TFont{.Name = "Arial", .Height = -13}, 16 * ScreenScale, true});
  EXPECT_EQ(data.formats(), QStringList{QString::fromLatin1(DiagramMimeType.data())});
  // Asking for a format that is not offered yields empty data.
  EXPECT_TRUE(data.data(QStringLiteral("image/png")).isEmpty());

  const TDiagramMimeData small(OneRectangleRecord(), {false, TFont{.Name = "Arial", .Height = -13}, ScreenScale, true});
  // The lists are compared in order: the objects first, then the vector pictures, then the pixel
  // ones.
  EXPECT_EQ(small.formats(), (QStringList{"application/x-vantrel-diagram", "image/svg+xml", "image/x-emf",
                                          "image/png", "image/bmp"}));
}

} // namespace
} // namespace vt
