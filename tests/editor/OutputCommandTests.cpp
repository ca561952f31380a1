// Print, Export page and Preview mode. Printing goes through Qt's printer into PDF files, which poppler's
// tools read back: the pages and their order, the sheets, the paper's orientation and what is drawn on it.
// The print dialog and the resolution prompt answer from a script; so do the messages and the save dialog.
#include "MainWindowFixture.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/TestObjects.h"

#include "editor/Actions.h"
#include "editor/DocumentState.h"
#include "editor/ExportCommands.h"
#include "editor/OutputPrompts.h"
#include "editor/PrintCommands.h"
#include "editor/canvas/CanvasView.h"
#include "foundation/Errors.h"
#include "imaging/LinearBitmap.h"
#include "model/DiagramContainer.h"
#include "objects/RectangleObject.h"
#include "objects/TextObject.h"
#include "services/DesignerSetup.h"

#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vt::test {
namespace {

constexpr int32_t Mm = 2520;

// The messages of the commands, answered and recorded.
class TRecordedMessages : public TUserPrompts {
public:
  std::vector<TModalResult> Answers;
  QStringList Questions, Errors;
  QString SaveStart, SaveFilter;
  std::optional<QString> SaveChoice;

  TModalResult Ask(const QString& text, TMsgDlgType, TMsgDlgButtons) override
  {
    Questions.append(text);
    if (Answers.empty()) return mrCancel;
    const TModalResult answer = Answers.front();
    Answers.erase(Answers.begin());
    return answer;
  }
  void ShowError(const QString& text) override { Errors.append(text); }
  bool SelectOpenFile(QString&, const QString&) override { return false; }
  bool SelectSaveFile(QString& path, const QString& filter) override
  {
    SaveStart = path;
    SaveFilter = filter;
    if (SaveChoice) path = *SaveChoice;
    return SaveChoice.has_value();
  }
};

// The print dialog and the resolution prompt, answered by functions the tests set.
class TScriptedOutput : public TOutputPrompts {
public:
  std::function<bool(QPrinter&)> Choose;
  std::optional<int32_t> Resolution;
  int PrintDialogs = 0;
  QString ResolutionCaption;
  int32_t ResolutionStart = 0;

  bool ChoosePrintPages(QPrinter& printer, int) override
  {
    ++PrintDialogs;
    return Choose && Choose(printer);
  }
  bool AskExportResolution(const QString& caption, int32_t& dpi) override
  {
    ResolutionCaption = caption;
    ResolutionStart = dpi;
    if (Resolution) dpi = *Resolution;
    return Resolution.has_value();
  }
};

// An object that cannot be drawn.
class TBrokenBox : public TTestBox {
public:
  void Draw(TCanvas&, const TDrawContext&, uint32_t) override { throw Exception("The box is broken"); }
};

class OutputCommands : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }

  // Pages of the given sizes (millimetres), each titled and showing "Page N" near its top left corner.
  void MakePages(std::initializer_list<std::pair<int, int>> sizes)
  {
    TDiagramContainer& doc = state.Document();
    doc.New();
    int number = 0;
    for (const auto& [width, height] : sizes) {
      ++number;
      if (number > 1) {
        auto page = std::make_unique<TDiagramPage>();
        page->Reset(doc[0]);
        doc.Add(std::move(page));
      }
      TDiagramPage& page = *doc[number - 1];
      page.Width = width * Mm;
      page.Height = height * Mm;
      auto text = TTextObject().CreateFrom(nullptr);
      text->Bounds = {10 * Mm, 10 * Mm, 80 * Mm, 20 * Mm};
      static_cast<TTextObject&>(*text).SetText("Page " + std::to_string(number));
      (*page[0]).AddObject(std::move(text));
    }
    state.ActivePageIndex = 0;
  }

  QString Pdf() const { return folder.filePath(QStringLiteral("printed.pdf")); }

  // The print dialog sends the job to the PDF file, with the range and the orientation given.
  void ChooseInDialog(std::optional<std::pair<int, int>> range = std::nullopt,
                      std::optional<QPageLayout::Orientation> orientation = std::nullopt)
  {
    dialogs.Choose = [this, range, orientation](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(Pdf());
      printer.setPrintRange(range ? QPrinter::PageRange : QPrinter::AllPages);
      if (range) printer.setFromTo(range->first, range->second);
      if (orientation) printer.setPageOrientation(*orientation);
      return true;
    };
  }

  std::string PdfInfo() const { return CommandOutput("pdfinfo -f 1 -l 9 '" + Pdf().toStdString() + "'"); }
  std::string PdfText(int page) const
  {
    return CommandOutput(QStringLiteral("pdftotext -f %1 -l %1 '%2' -").arg(page).arg(Pdf()).toStdString());
  }

  QTemporaryDir folder;
  TDocumentState state;
  TDesignerSetup options;
  TRecordedMessages messages;
  TScriptedOutput dialogs;
  TPrintCommands print{state, options, messages, dialogs, [] {}};
  TExportCommands exporter{state, options, messages, dialogs, [] {}};
};

TEST(PrintedPages, FollowTheRangeAndTheDirection)
{
  const auto between = [](int from, int to) { return [=](int number) { return number >= from && number <= to; }; };
  EXPECT_EQ(PrintedPages(4, false, between(1, 4)), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(PrintedPages(4, true, between(1, 4)), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(PrintedPages(4, true, between(2, 3)), (std::vector<int>{2, 1}));
  EXPECT_EQ(PrintedPages(4, false, between(5, 6)), (std::vector<int>{}));
}

// Pages 2 and 3 of 4: two sheets, in the order asked for, and no blank sheet before them.
TEST_F(OutputCommands, ARangePrintsItsPagesInOrderOnOneSheetEach)
{
  for (const bool reverse : {true, false}) {
    SCOPED_TRACE(reverse ? "reversed" : "in order");
    MakePages({{210, 297}, {210, 297}, {210, 297}, {210, 297}});
    options.ReversePrint = reverse;
    ChooseInDialog(std::pair{2, 3});
    print.Print();
    EXPECT_TRUE(messages.Errors.isEmpty()) << messages.Errors.join('\n').toStdString();
    EXPECT_NE(PdfInfo().find("Pages:           2"), std::string::npos) << PdfInfo();
    EXPECT_NE(PdfText(1).find(reverse ? "Page 3" : "Page 2"), std::string::npos) << PdfText(1);
    EXPECT_NE(PdfText(2).find(reverse ? "Page 2" : "Page 3"), std::string::npos) << PdfText(2);
  }
}

TEST_F(OutputCommands, ARangeWithoutPagesStartsNoJob)
{
  MakePages({{210, 297}, {210, 297}});
  ChooseInDialog(std::pair{5, 6});
  print.Print();
  EXPECT_EQ(dialogs.PrintDialogs, 1);
  EXPECT_FALSE(QFile::exists(Pdf()));
  EXPECT_TRUE(messages.Errors.isEmpty());
}

// A page wider than high turns the printer to landscape, one higher than wide to portrait; a square page
// keeps whatever the printer has.
TEST_F(OutputCommands, TheActivePageTurnsThePrinter)
{
  const struct {
    std::pair<int, int> Page;
    QPageLayout::Orientation Before, After;
    const char* Size;
  } cases[] = {
      {{297, 210}, QPageLayout::Portrait, QPageLayout::Landscape, "842 x 595 pts"},
      {{210, 297}, QPageLayout::Landscape, QPageLayout::Portrait, "595 x 842 pts"},
      {{200, 200}, QPageLayout::Landscape, QPageLayout::Landscape, "842 x 595 pts"},
      {{200, 200}, QPageLayout::Portrait, QPageLayout::Portrait, "595 x 842 pts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Page.first) + " x " + std::to_string(c.Page.second));
    MakePages({c.Page});
    print.Printer().setPageSize(QPageSize(QPageSize::A4));
    print.Printer().setPageOrientation(c.Before);
    ChooseInDialog();
    print.Print();
    EXPECT_EQ(print.Printer().pageLayout().orientation(), c.After);
    EXPECT_NE(PdfInfo().find(c.Size), std::string::npos) << PdfInfo();
    EXPECT_FALSE(print.OrientationLocked());
  }
}

// Once the user picks another orientation in the print dialog, later jobs keep it.
TEST_F(OutputCommands, AnOrientationChosenInTheDialogIsKept)
{
  MakePages({{210, 297}});
  ChooseInDialog(std::nullopt, QPageLayout::Landscape);
  print.Print();
  EXPECT_TRUE(print.OrientationLocked());
  EXPECT_NE(PdfInfo().find("842 x 595 pts"), std::string::npos) << PdfInfo();

  ChooseInDialog();
  print.Print();
  EXPECT_EQ(print.Printer().pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_NE(PdfInfo().find("842 x 595 pts"), std::string::npos) << PdfInfo();
}

// A box at 20 .. 60 mm by 20 .. 40 mm; the shadow lies 0.75 mm to its right and below it, and is printed
// only when the document casts shadows.
TEST_F(OutputCommands, ShadowsArePrintedWhenTheDocumentCastsThem)
{
  for (const bool shadows : {true, false}) {
    SCOPED_TRACE(shadows ? "shadows" : "none");
    MakePages({{210, 297}});
    state.Document().Shadows = shadows;
    auto box = TRectangleObject().CreateFrom(nullptr);
    box->Bounds = {20 * Mm, 20 * Mm, 60 * Mm, 40 * Mm};
    (*(*state.Document()[0])[0]).AddObject(std::move(box));
    ChooseInDialog();
    print.Print();
    const QString picture = folder.filePath(QStringLiteral("printed"));
    CommandOutput(QStringLiteral("pdftoppm -r 254 -png -singlefile '%1' '%2'").arg(Pdf(), picture).toStdString());
    TLinearBitmap printed;
    printed.LoadFromFile((picture + ".png").toStdString());
    // 10 pixels a millimetre: just right of the box's outline, half way down.
    const TColor beside = printed.GetPixel(603, 300);
    EXPECT_EQ(beside, shadows ? RGBColor(0x50, 0x50, 0x50) : clWhite) << std::hex << beside;
    EXPECT_EQ(printed.GetPixel(300, 300), clWhite) << "the box is white";
  }
}

TEST_F(OutputCommands, PrintScalingAsksFirst)
{
  MakePages({{210, 297}});
  options.PrintScaling = 1.5;
  ChooseInDialog();
  messages.Answers = {mrCancel};
  print.Print();
  EXPECT_EQ(messages.Questions, QStringList{QStringLiteral("Print scaling set to 150%")});
  EXPECT_EQ(dialogs.PrintDialogs, 0);

  messages.Answers = {mrOk};
  print.Print();
  EXPECT_EQ(dialogs.PrintDialogs, 1);
  // The text is centred in its box, 10 to 80 mm from the edge: at 150 % its middle lies at 67.5 mm.
  const std::string words = CommandOutput("pdftotext -bbox '" + Pdf().toStdString() + "' -");
  const size_t left = words.find("xMin=\"");
  const size_t right = words.rfind("xMax=\"");
  ASSERT_NE(right, std::string::npos) << words;
  const double middle = (std::stod(words.substr(left + 6)) + std::stod(words.substr(right + 6))) / 2;
  EXPECT_NEAR(middle, 67.5 * 72 / 25.4, 1.0) << words;
}

TEST_F(OutputCommands, TheJobIsNamedAfterTheFile)
{
  MakePages({{210, 297}});
  state.FileName = folder.filePath(QStringLiteral("quarterly.report.vtl"));
  ChooseInDialog();
  print.Print();
  EXPECT_EQ(print.Printer().docName(), QStringLiteral("quarterly.report"));
}

// A job that cannot start, or fails half way, is reported; the cursor comes back, and a failed job is
// aborted rather than finished: no complete-looking file of half the pages is left.
TEST_F(OutputCommands, AFailedJobIsReportedAndAborted)
{
  MakePages({{210, 297}, {210, 297}});
  dialogs.Choose = [this](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("missing/printed.pdf")));
    return true;
  };
  print.Print();
  EXPECT_EQ(messages.Errors, QStringList{QStringLiteral("The printer cannot start the job")});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  messages.Errors.clear();
  (*(*state.Document()[1])[0]).AddObject(std::make_unique<TBrokenBox>());
  ChooseInDialog();
  print.Print();
  EXPECT_EQ(messages.Errors, QStringList{QStringLiteral("The box is broken")});
  EXPECT_FALSE(QFile::exists(Pdf())) << "no half-printed file";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OutputCommands, ExportStartsInTheDocumentsFolderWithTheEnhancedMetafile)
{
  MakePages({{210, 297}});
  state.FileName = folder.filePath(QStringLiteral("diagram.vtl"));
  messages.SaveChoice = std::nullopt;
  exporter.ExportPage(QStringLiteral("Export page"), 96);
  EXPECT_EQ(messages.SaveStart, folder.path() + QStringLiteral("/.emf"));
  for (const char* pattern : {"|*.emf", "|*.wmf", "|*.svg", "|*.pdf", "|*.png", "|*.bmp"})
    EXPECT_TRUE(messages.SaveFilter.contains(QLatin1String(pattern))) << pattern;
  EXPECT_EQ(dialogs.ResolutionCaption, QString()) << "cancelled before the resolution is asked";
}

TEST_F(OutputCommands, ExportWritesTheActivePageAtTheChosenResolution)
{
  MakePages({{210, 297}, {100, 50}});
  state.ActivePageIndex = 1;
  messages.SaveChoice = folder.filePath(QStringLiteral("page.png"));
  dialogs.Resolution = 254;
  exporter.ExportPage(QStringLiteral("Export page"), 120);
  EXPECT_EQ(dialogs.ResolutionCaption, QStringLiteral("Export page"));
  EXPECT_EQ(dialogs.ResolutionStart, 120) << "the screen's";
  EXPECT_TRUE(messages.Errors.isEmpty());
  TLinearBitmap picture;
  picture.LoadFromFile(folder.filePath(QStringLiteral("page.png")).toStdString());
  EXPECT_EQ(picture.Width(), 1000);
  EXPECT_EQ(picture.Height(), 500);

  // Cancelling the resolution writes nothing.
  messages.SaveChoice = folder.filePath(QStringLiteral("other.png"));
  dialogs.Resolution = std::nullopt;
  exporter.ExportPage(QStringLiteral("Export page"), 120);
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("other.png"))));
}

TEST_F(OutputCommands, AFailedExportIsShownAndLeavesTheOldFile)
{
  MakePages({{210, 297}});
  const struct {
    const char* Name;
    int32_t Dpi;
    const char* Error;
  } cases[] = {
      {"old.xyz", 96, "Unsupported file format: XYZ"},
      {"old.png", 2400, "Picture too large (limit 256 M pixels)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = folder.filePath(QLatin1String(c.Name));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old picture");
    old.close();
    messages.Errors.clear();
    messages.SaveChoice = path;
    dialogs.Resolution = c.Dpi;
    exporter.ExportPage(QStringLiteral("Export page"), 96);
    EXPECT_EQ(messages.Errors, QStringList{QLatin1String(c.Error)});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old picture"));
    old.close();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

using OutputCommandsInTheWindow = MainWindowTest;

TEST_F(OutputCommandsInTheWindow, PrintAndExportNeedAPage)
{
  ASSERT_TRUE(Start());
  TEditorActions& actions = Window().Actions();
  Window().UpdateUiState();
  EXPECT_TRUE(actions["PrintAction"]->isEnabled());
  EXPECT_TRUE(actions["ExportAction"]->isEnabled());
  EXPECT_TRUE(actions["PrintPreviewAction"]->isEnabled());
  TDiagramContainer& doc = Window().Document();
  Window().SetActiveObject(nullptr);
  while (doc.Count() > 0) doc.Delete(doc.Count() - 1);
  Window().UpdateUiState();
  EXPECT_FALSE(actions["PrintAction"]->isEnabled());
  EXPECT_FALSE(actions["ExportAction"]->isEnabled());
  EXPECT_FALSE(actions["SlideShowAction"]->isEnabled());
}

// In preview mode the page is white, as printed; in editing it has the editing tint.
TEST_F(OutputCommandsInTheWindow, PreviewModeShowsThePageAsPrinted)
{
  ASSERT_TRUE(Start());
  QAction* preview = Window().Actions()["PrintPreviewAction"];
  const auto pageColour = [this] {
    ProcessEvents();
    const QImage shown = Window().Canvas().CanvasFrame()->grab().toImage();
    return shown.pixelColor(40, 40);
  };
  EXPECT_EQ(pageColour(), QColor(0xF9, 0xF7, 0xF0));
  preview->trigger();
  EXPECT_TRUE(preview->isChecked());
  EXPECT_EQ(pageColour(), QColor(Qt::white));
  preview->trigger();
  EXPECT_EQ(pageColour(), QColor(0xF9, 0xF7, 0xF0));
}

} // namespace
} // namespace vt::test
