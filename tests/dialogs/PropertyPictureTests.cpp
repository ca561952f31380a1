// The property editor's picture buttons: the round trip through the companion image editor (here a small
// shell script in its place), exporting bitmaps and metafiles, and the transparent colour key.
#include "dialogs/PictureExport.h"
#include "dialogs/PropertyEditor.h"

#include "DialogTestSupport.h"
#include "imaging/LinearBitmap.h"
#include "imaging/PNGLoader.h"
#include "model/DiagramLayer.h"
#include "objects/BitmapObject.h"
#include "objects/MetafileObject.h"
#include "platform/Metafile.h"

#include <QColorDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QThread>

#include <fstream>
#include <iterator>

namespace vt::test {
namespace {

TLinearBitmap Picture(int width, int height, TColor color)
{
  // Starting from one uniform colour, a test can set single pixels afterwards and know what all
  // the others hold.
  TLinearBitmap picture;
  picture.New(width, height, 0, pf24bit);
  picture.Clear(color);
  return picture;
}

std::vector<uint8_t> FileBytes(const QString& path)
{
  // Opened in binary mode so that exported files can be compared byte for byte. A file that cannot
  // be opened gives an empty vector, not an error.
  std::ifstream file(QFile::encodeName(path).toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> MaskBytes(const TLinearBitmap& mask)
{
  std::vector<uint8_t> bytes;
  // Takes Width() bytes from each row, so padding at the end of a scan line never enters a
  // comparison. This holds only for masks with one byte per pixel: a 3 x 2 mask gives 6 bytes, row
  // 0 first.
  for (int y = 0; y < mask.Height(); ++y) bytes.insert(bytes.end(), mask.ScanLine(y), mask.ScanLine(y) + mask.Width());
  return bytes;
}

// Waits (without events: the other program runs on its own) until path exists.
bool WaitForFile(const QString& path)
{
  QElapsedTimer clock;
  clock.start();
  while (!QFile::exists(path)) {
    // After 20 seconds the wait gives up, so a script that never finishes fails the test instead
    // of hanging it.
    if (clock.elapsed() > 20000) return false;
    QThread::msleep(10);
  }
  return true;
}

// Types name into the save dialog that opens next and accepts it.
void AnswerSaveDialog(const QString& name, QString* startFolder = nullptr)
{
  // Captured by value, because the dialog opens only after this function has returned. The target
  // of startFolder must still exist by then.
  AnswerNextModal([=](QWidget& window) {
    auto& dialog = dynamic_cast<QFileDialog&>(window);
    if (startFolder) *startFolder = dialog.directory().absolutePath();
    // This is the object name inside Qt's own file dialog; a native dialog of the platform has no
    // such child.
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
  });
}

// Accepts the colour dialog that opens next with the colour it starts from, which it reports.
void AcceptColorDialog(QColor* start = nullptr)
{
  AnswerNextModal([=](QWidget& window) {
    auto& dialog = dynamic_cast<QColorDialog&>(window);
    if (start) *start = dialog.currentColor();
    dialog.accept();
  });
}

// A stand-in for the companion image editor: a script that records where it was asked to work, then does
// `action` with the picture file ($1), then leaves a mark that it is done.
class TEditorScript {
public:
  explicit TEditorScript(const QString& action)
  {
    // Set in the body, because folder_ is declared after Program and does not exist yet while
    // Program is being initialised.
    Program = folder_.filePath("editor.sh");
    std::ofstream script(QFile::encodeName(Program).toStdString());
    // The order of the script matters: mode and folder are recorded while the picture's folder
    // still exists, and the mark comes last, so once it is there the action has finished with the
    // picture. The quotes keep paths with spaces in one piece.
    script << "#!/bin/sh\n"
           << "stat -c %a \"$(dirname \"$1\")\" > '" << Path("mode").toStdString() << "'\n"
           << "dirname \"$1\" > '" << Path("folder").toStdString() << "'\n"
           << action.toStdString() << "\n"
           << "touch '" << Path("done").toStdString() << "'\n";
    // Closing writes out the buffered text before anything runs the script; Linux can also refuse
    // to start a file that is still open for writing.
    script.close();
    // A file made through a stream has no execute permission, and without it the script could not
    // be started as a program.
    QFile::setPermissions(Program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }
  // What the script wrote into a file of its folder.
  QString Recorded(const char* name) const
  {
    QFile file(Path(name));
    // Trimming drops the newline that stat and dirname print after their result. A record that was
    // never written reads as an empty string.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
  }
  // Needed before every further run: the mark of the previous run would end the next wait at once.
  // The other records need no removal, since each run overwrites them.
  void Reset() const { QFile::remove(Path("done")); }

  QString Program;

private:
  QTemporaryDir folder_;
};

TPropertyEditorOptions WithEditor(const QString& program)
{
  TPropertyEditorOptions options;
  options.PictureEditor.Program = program;
  options.PictureEditor.DownloadAddress = QUrl("https://example.org/get-the-editor");
  options.PictureEditor.StartDelay = 0;
  return options;
}

// Presses "Edit" of the bitmap row and answers "Done" once the script has finished.
void EditInTheScript(TPropertyEditorForm& form, const TEditorScript& script)
{
  script.Reset();
  // The answer has to be in place before the click, which opens the box. Capturing by reference
  // works because the box is answered during that click, while form and script still exist.
  AnswerNextModal([&](QWidget& box) {
    EXPECT_EQ(MessageOf(box), "Editing image...");
    // Pressing "Done" earlier could make the form read the picture while the script is still
    // writing it.
    EXPECT_TRUE(WaitForFile(script.Path("done")));
    Press(box, "Done");
  });
  form.EditBitmapButton()->click();
}

TEST(PictureEditorTest, TheEditedPictureComesBackWithItsAlphaAsMask)
{
  QTemporaryDir folder;
  // What the user makes of the picture: 3 x 2 pixels, the left column transparent.
  const QString edited = folder.filePath("edited.png");
  TLinearBitmap alpha;
  alpha.New(3, 2, 0, pf8bit);
  alpha.SetGrayPalette();
  alpha.Fill(255);
  // In the mask 0 is transparent and 255 opaque, so its bytes are 0, 255, 255 for each of the two
  // rows.
  alpha.ScanLine(0)[0] = alpha.ScanLine(1)[0] = 0;
  {
    // The alpha goes into PNG files saved while this object lives, so the save belongs inside the
    // block. Ending the block before the form is used keeps this 3 x 2 mask away from later saves
    // of other pictures.
    const TPngSaveAlpha withAlpha(alpha);
    Picture(3, 2, RGBColor(0, 0, 255)).SaveToFile(QFile::encodeName(edited).toStdString());
  }
  const TEditorScript script("cp '" + edited + "' \"$1\"");

  TBitmapObject object(Picture(8, 8, clWhite), nullptr);
  TPropertyEditorForm form(object, WithEditor(script.Program));
  EditInTheScript(form, script);

  EXPECT_EQ(script.Recorded("mode"), "700") << "the picture waits in a folder of this user alone";
  EXPECT_FALSE(QDir(script.Recorded("folder")).exists()) << "and the folder is gone afterwards";
  ASSERT_NE(form.EditedBitmap(), nullptr);
  EXPECT_EQ(form.EditedBitmap()->Width(), 3);
  ASSERT_NE(form.EditedMask(), nullptr);
  EXPECT_EQ(MaskBytes(*form.EditedMask()), MaskBytes(alpha));
  // Compared as a whole set of bits, so a further property marked as changed would fail as well.
  EXPECT_EQ(form.ChangedProperties(), PropertyBit(piBitmap) | PropertyBit(piColorKeyMask));
  EXPECT_EQ(object.Bitmap->Width(), 8) << "the object changes only on OK";

  form.WriteChanges(object);
  EXPECT_EQ(object.Bitmap->Width(), 3);
  EXPECT_EQ(object.Bitmap->GetPixel(1, 1), RGBColor(0, 0, 255));
  ASSERT_TRUE(object.ColorKeyMask);
  EXPECT_EQ(MaskBytes(*object.ColorKeyMask), MaskBytes(alpha));
}

TEST(PictureEditorTest, AFileThatCannotBeReadKeepsTheEarlierEdit)
{
  QTemporaryDir folder;
  const QString edited = folder.filePath("edited.png");
  const QString spoil = folder.filePath("spoil");
  Picture(5, 5, RGBColor(255, 0, 0)).SaveToFile(QFile::encodeName(edited).toStdString());
  // The first edit succeeds; once told to, the program leaves a file that is no picture.
  const TEditorScript script("if [ -e '" + spoil + "' ]; then echo 'no picture' > \"$1\"; else cp '" + edited +
                             "' \"$1\"; fi");

  TBitmapObject object(Picture(8, 8, clWhite), nullptr);
  TPropertyEditorForm form(object, WithEditor(script.Program));
  EditInTheScript(form, script);
  ASSERT_NE(form.EditedBitmap(), nullptr);
  ASSERT_EQ(form.EditedBitmap()->Width(), 5);

  // Opening for writing creates the file, and the temporary object closes it again. Its existence
  // is all the script tests, so it can stay empty.
  QFile(spoil).open(QIODevice::WriteOnly);
  script.Reset();
  QString error;
  // Written out instead of using EditInTheScript, because a second box follows "Done" here.
  AnswerNextModal([&](QWidget& box) {
    EXPECT_TRUE(WaitForFile(script.Path("done")));
    // The error box opens as a consequence of "Done", so its answer is queued first, from inside
    // the answer to the outer box.
    AnswerNextModal([&](QWidget& errorBox) {
      error = MessageOf(errorBox);
      Press(errorBox, "OK");
    });
    Press(box, "Done");
  });
  form.EditBitmapButton()->click();
  EXPECT_FALSE(error.isEmpty()) << "the reason is shown";
  ASSERT_NE(form.EditedBitmap(), nullptr);
  EXPECT_EQ(form.EditedBitmap()->Width(), 5) << "the earlier edit stays";
  EXPECT_FALSE(QDir(script.Recorded("folder")).exists());
  EXPECT_EQ(object.Bitmap->Width(), 8);
}

TEST(PictureEditorTest, AMissingEditorIsReportedWithItsDownloadAddress)
{
  TBitmapObject object(Picture(8, 8, clWhite), nullptr);
  TPropertyEditorForm form(object, WithEditor("/nonexistent/folder/Pixmora"));
  // Shared by both rounds of the loop, so the single address expected below also shows that
  // "Cancel" opened none.
  TUrlRecorder https("https");
  for (const char* answer : {"Cancel", "Download"}) {
    QString message;
    AnswerNextModal([&](QWidget& box) {
      message = MessageOf(box);
      Press(box, QString::fromLatin1(answer));
    });
    form.EditBitmapButton()->click();
    // The message names the program by its file name alone, without the folder it was looked for
    // in.
    EXPECT_EQ(message, "Error running Pixmora");
  }
  ASSERT_EQ(https.Urls.size(), 1u) << "only Download opens the address";
  EXPECT_EQ(https.Urls[0], QUrl("https://example.org/get-the-editor"));
  EXPECT_EQ(form.ChangedProperties(), 0u);
  EXPECT_EQ(form.EditedBitmap(), nullptr);
}

TEST(PictureExportTest, TheBitmapIsExportedWithTheColourKeyJustSet)
{
  QTemporaryDir folder;
  TLinearBitmap picture = Picture(4, 2, clWhite);
  // The key colour sits in two opposite corners, which shows that the mask covers every pixel of
  // that colour and not just the one it was picked from.
  picture.SetPixel(0, 0, RGBColor(0, 255, 0));
  picture.SetPixel(3, 1, RGBColor(0, 255, 0));
  TBitmapObject object(picture, nullptr);
  TPropertyEditorOptions options;
  options.ImageFolder = folder.path();
  TPropertyEditorForm form(object, options);

  QColor start;
  AcceptColorDialog(&start);
  form.ColorKeyButton()->click();
  EXPECT_EQ(start, QColor(0, 255, 0)) << "the colour dialog starts with the top-left pixel";
  EXPECT_EQ(form.ChangedProperties(), PropertyBit(piColorKeyMask));

  QString startFolder;
  AnswerSaveDialog("keyed.png", &startFolder);
  // The export has to use the mask held by the form, because the object has none at this point.
  form.ExportBitmapButton()->click();
  EXPECT_EQ(startFolder, folder.path());
  EXPECT_FALSE(object.ColorKeyMask) << "the object has no mask until OK";

  TLinearBitmap read;
  // The loader keeps this setting and the loaded alpha between calls. It is switched on before
  // loading, the alpha is taken after it, and the setting is put back for whatever loads a PNG
  // next.
  PngLoader().SetLoadAlpha(true);
  read.LoadFromFile(QFile::encodeName(folder.filePath("keyed.png")).toStdString());
  const std::unique_ptr<TLinearBitmap> alpha = PngLoader().TakeAlphaChannel();
  PngLoader().SetLoadAlpha(false);
  ASSERT_TRUE(alpha);
  // Pixel (x, y) is at y * 4 + x, so the green pixels (0, 0) and (3, 1) are the zeros at positions
  // 0 and 7.
  EXPECT_EQ(MaskBytes(*alpha), (std::vector<uint8_t>{0, 255, 255, 255, 255, 255, 255, 0}));
}

TEST(PictureExportTest, AColourKeyMasksEachPictureByItsOwnPixels)
{
  TDiagramLayer layer;
  TLinearBitmap first = Picture(2, 1, RGBColor(255, 0, 0));
  first.SetPixel(1, 0, RGBColor(0, 0, 255));
  TLinearBitmap second = Picture(3, 1, RGBColor(255, 0, 0));
  second.SetPixel(0, 0, RGBColor(0, 0, 255));
  // With 8 bits a pixel holds a palette index instead of a colour, so the key must be looked up
  // through this picture's palette.
  second.ConvertTo(pf8bit);
  for (const TLinearBitmap* picture : {&first, &second})
    layer[layer.AddObject(std::make_unique<TBitmapObject>(*picture, nullptr))]->Selected = true;

  // The form is modal, so everything done in it happens in this answer, including queuing the
  // answer for the colour dialog that its button opens.
  AnswerNextModal([](QWidget& window) {
    auto& form = dynamic_cast<TPropertyEditorForm&>(window);
    AcceptColorDialog();
    form.ColorKeyButton()->click();
    Press(form, "OK");
  });
  ASSERT_TRUE(EditSelectionProperties(layer, {}));
  const auto maskOf = [&](int i) { return MaskBytes(*static_cast<TBitmapObject&>(*layer[i]).ColorKeyMask); };
  // The key is red, the top-left pixel of the first picture. Red then blue gives 0, 255; blue,
  // red, red in the second gives 255, 0, 0.
  EXPECT_EQ(maskOf(0), (std::vector<uint8_t>{0, 255}));
  EXPECT_EQ(maskOf(1), (std::vector<uint8_t>{255, 0, 0})) << "keyed by its own palette and pixels";
}

TEST(PictureExportTest, MetafilesAreExportedFromACopy)
{
  QTemporaryDir folder;
  // The target's extension chooses the format, in either case of letters. Where it matches the
  // source the bytes are written unchanged, otherwise the metafile is converted. The last case
  // writes out.emf a second time, so exporting must also replace an existing file.
  const struct {
    const char* source;
    const char* target;
    TMetafileFormat written;
    bool sameBytes;
  } cases[] = {
      {"shapes.emf", "out.emf", TMetafileFormat::Enhanced, true},
      {"shapes.emf", "out.wmf", TMetafileFormat::Windows, false},
      {"shapes.wmf", "out.WMF", TMetafileFormat::Windows, true},
      {"shapes.wmf", "out.emf", TMetafileFormat::Enhanced, false},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = FileBytes(QString(VT_TEST_DATA "/metafiles/") + c.source);
    TMetafileObject object{TMetafile(bytes)};
    const QString target = folder.filePath(c.target);
    ExportMetafile(*object.Metafile, QFile::encodeName(target).toStdString());
    // A conversion done on the object's own metafile instead of a copy would show here.
    EXPECT_EQ(object.StoredBytes(), bytes) << c.source << " to " << c.target;
    const std::vector<uint8_t> written = FileBytes(target);
    EXPECT_EQ(TMetafile(written).Format(), c.written) << c.source << " to " << c.target;
    EXPECT_EQ(written == bytes, c.sameBytes) << c.source << " to " << c.target;
  }

  // Through the window, into the image folder.
  TMetafileObject object{TMetafile(FileBytes(VT_TEST_DATA "/metafiles/text.wmf"))};
  const std::vector<uint8_t> before = object.StoredBytes();
  TPropertyEditorOptions options;
  options.ImageFolder = folder.path();
  TPropertyEditorForm form(object, options);
  AnswerSaveDialog("picture.emf");
  form.ExportMetafileButton()->click();
  EXPECT_EQ(TMetafile(FileBytes(folder.filePath("picture.emf"))).Format(), TMetafileFormat::Enhanced);
  EXPECT_EQ(object.StoredBytes(), before);
  // Exporting only reads, so the form has nothing to write back.
  EXPECT_EQ(form.ChangedProperties(), 0u);
}

} // namespace
} // namespace vt::test
