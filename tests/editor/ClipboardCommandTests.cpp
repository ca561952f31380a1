// Copy, Paste, Paste special, Insert picture and dropped pictures in the real main window on the offscreen
// platform, whose clipboard lives in the program: the round trip of the program's own format between two
// documents, damaged clipboard data, the formats other programs offer, the snapshot Copy takes, and the
// pictures that files, the evaluator's plot and drops bring in.
#include "MainWindowFixture.h"

#include "dialogs/IconChooser.h"
#include "dialogs/PasteSpecial.h"
#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "editor/ClipboardCommands.h"
#include "expr/ExpressionError.h"
#include "expr/ExpressionEval.h"
#include "expr/SymbolTable.h"
#include "expr/windows/ExpressionPlotForm.h"
#include "expr/windows/PlotFunction.h"
#include "foundation/MemStreamBytes.h"
#include "imaging/BitmapLoader.h"
#include "imaging/ICOLoader.h"
#include "imaging/LinearBitmap.h"
#include "model/DiagramClipboard.h"
#include "model/DiagramLayer.h"
#include "objects/AxisLineObject.h"
#include "objects/BitmapObject.h"
#include "objects/MetafileObject.h"
#include "objects/RectangleObject.h"
#include "objects/TextObject.h"
#include "platform/ClipboardFormats.h"
#include "platform/EmfPlayer.h"
#include "tests/support/SavedBytes.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <typeinfo>

namespace vt::test {
namespace {

// Runs the clipboard and picture commands through their real actions and checks the layer, the
// undo history and the messages shown. A typical test adds objects, calls Settle to start the
// history over, makes one object active, triggers Copy and places the mouse before Paste, because
// the mouse position helps decide where objects land. Answers to dialogs are queued beforehand,
// since a modal dialog holds up the triggering call until it closes. This constant is the type
// name of the program's own format, the one that keeps objects and their glue.
const QString Diagram = QString::fromLatin1(DiagramMimeType.data());

// Gives each test a started main window and an empty clipboard, with helpers that act as the user
// would and read back the history.
class ClipboardTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    ASSERT_NE(Start(), nullptr);
    // The clipboard belongs to the whole program, so what an earlier test copied would still be
    // there.
    QApplication::clipboard()->clear();
  }

  TDiagramLayer& Layer() { return *Window().ActiveLayer(); }
  // As a user does, once the command states have caught up with the selection.
  void Trigger(const char* action)
  {
    // trigger() does nothing on an action that is switched off, so a stale state would make the
    // command fail silently.
    Window().UpdateUiState();
    Window().Actions()[QString::fromLatin1(action)]->trigger();
    ProcessEvents();
  }
  int UndoCount() { return Window().Interaction().Undo().History().UndoCount(); }
  QString UndoText() { return Window().Actions()[QStringLiteral("UndoAction")]->text(); }

  // Leaves the history as it is. Call Settle once the objects are in, or later step counts start
  // from an unknown state.
  TBaseObject& AddBox(TRect bounds)
  {
    auto box = TRectangleObject().CreateFrom(nullptr);
    box->Bounds = bounds;
    TBaseObject& added = *box;
    Layer().AddObject(std::move(box));
    return added;
  }

  // Starts the layer's history over, as opening a document with these objects would.
  void Settle()
  {
    Window().Interaction().ActiveLayerChanged();
    Window().InvalidateCanvas();
    ProcessEvents();
  }

  // The mouse over the canvas at the document point, as far as the canvas shows it.
  void MoveMouseTo(TPoint document)
  {
    // The view has to be current before the point is turned into a pixel, as after a zoom or
    // scroll.
    Window().Canvas().RepaintIfDirty();
    const TPoint p = DocToDevice(Window().Canvas().ViewContext(), document);
    QWidget* frame = Window().Canvas().CanvasFrame();
    // No button is held, so the canvas takes this as hovering and a drag does not start.
    QMouseEvent move(QEvent::MouseMove, QPointF(p.X, p.Y), frame->mapToGlobal(QPointF(p.X, p.Y)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &move);
  }

  void PutOnClipboard(const QString& format, const QByteArray& bytes)
  {
    auto* data = new QMimeData;
    data->setData(format, bytes);
    // The clipboard takes ownership of data and drops what it held before, so the given format is
    // the only one offered.
    QApplication::clipboard()->setMimeData(data);
  }
};

// Two boxes, a connector glued to both and one glued to a third box that stays behind.
struct TGluedSelection {
  // The layer owns the four objects; these pointers hold only while they stay in it.
  TBaseObject* First;
  TBaseObject* Second;
  TAxisLineObject* Inside;
  TAxisLineObject* Outward;
};

// Adds left, right, away, inside and outward in that order, so the layer gets indexes 0 to 4 and
// the copy has to skip index 2. The boxes come first because Connect needs its targets to exist.
TGluedSelection MakeGluedSelection(TDiagramLayer& layer)
{
  auto add = [&](std::unique_ptr<TBaseObject> object) -> TBaseObject& {
    TBaseObject& added = *object;
    layer.AddObject(std::move(object));
    return added;
  };
  auto box = [&](TRect r) -> TBaseObject& {
    auto b = TRectangleObject().CreateFrom(nullptr);
    b->Bounds = r;
    return add(std::move(b));
  };
  TBaseObject& left = box({25200, 25200, 50400, 50400});
  TBaseObject& right = box({100800, 25200, 126000, 50400});
  TBaseObject& away = box({25200, 100800, 50400, 126000});
  auto* inside = static_cast<TAxisLineObject*>(&add(TAxisLineObject().CreateFrom(nullptr)));
  inside->Connect(ceStart, left, 2);
  inside->Connect(ceEnd, right, 4);
  auto* outward = static_cast<TAxisLineObject*>(&add(TAxisLineObject().CreateFrom(nullptr)));
  outward->Connect(ceStart, right, 3);
  outward->Connect(ceEnd, away, 1);
  // The casts give the list one element type; away is left out, which makes it the target that is
  // not copied.
  for (TBaseObject* object : {&left, &right, static_cast<TBaseObject*>(inside), static_cast<TBaseObject*>(outward)})
    object->Selected = true;
  return {&left, &right, inside, outward};
}

TEST_F(ClipboardTest, ObjectsPasteIntoAnotherDocumentWithTheirGlueAndOneGridStepOn)
{
  const TGluedSelection copied = MakeGluedSelection(Layer());
  Settle();
  Window().SetActiveObject(copied.First);
  Trigger("CopyAction");
  const QMimeData* offered = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(offered) << Prompts().Errors.join(",").toStdString();
  // The order counts, because Paste takes the first format it can use: the program's own comes
  // before the pictures.
  EXPECT_EQ(offered->formats(), (QStringList{Diagram, "image/svg+xml", "image/x-emf", "image/png", "image/bmp"}));

  // The other document: the page at the top left of the canvas, the mouse over it.
  ASSERT_TRUE(Window().FileCommands().OpenFile(WriteDocument("other.vtl")));
  ProcessEvents();
  MoveMouseTo({10000, 10000});
  // The opened document may bring objects of its own, so the pasted ones are found from this count
  // on.
  const int before = Layer().Count();
  Trigger("PasteAction");
  ASSERT_EQ(Layer().Count(), before + 4);
  TBaseObject* left = Layer()[before];
  TBaseObject* right = Layer()[before + 1];
  auto* inside = dynamic_cast<TAxisLineObject*>(Layer()[before + 2]);
  auto* outward = dynamic_cast<TAxisLineObject*>(Layer()[before + 3]);
  ASSERT_TRUE(inside && outward);
  // Pasted in view of the originals' place, the objects move on by one grid step of 2520 units in
  // both directions.
  EXPECT_EQ(left->Bounds, (TRect{25200 + 2520, 25200 + 2520, 50400 + 2520, 50400 + 2520}));
  EXPECT_EQ(inside->StartGlue.Object, left);
  EXPECT_EQ(inside->EndGlue.Object, right);
  EXPECT_EQ(outward->StartGlue.Object, right);
  EXPECT_EQ(outward->EndGlue.Object, nullptr) << "its target was not copied";
  // Paste replaces the selection: what was there before is deselected and the four new objects are
  // selected.
  for (int i = 0; i < Layer().Count(); ++i) EXPECT_EQ(Layer()[i]->Selected, i >= before) << i;
  EXPECT_EQ(Window().ActiveObject(), outward) << "the last object becomes active";
  // Four objects arrive, yet a single undo takes them back.
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_EQ(UndoText(), "Undo Paste");

  // Pasted again while the canvas shows another part of the page: the objects come to the mouse.
  Window().ApplyZoomText("800");
  Window().Canvas().SetScrollPosition(3000, 3000);
  ProcessEvents();
  const TPoint mouse = DocFromDevice(Window().Canvas().ViewContext(), {50, 50});
  // The first paste ended well short of 200000 units, so placing the objects one step on again
  // could not pass the checks below.
  ASSERT_GT(mouse.X, 200000);
  MoveMouseTo(mouse);
  Trigger("PasteAction");
  const TRect moved = Layer().GetSelectionBounds();
  // The middle of the pasted group may miss the mouse by up to one grid step, since its position
  // is rounded to the grid.
  EXPECT_NEAR((moved.Left + moved.Right) / 2, mouse.X, 2520);
  EXPECT_NEAR((moved.Top + moved.Bottom) / 2, mouse.Y, 2520);
  // The fourth object from the end is the first of those just pasted, the left box.
  EXPECT_EQ(Layer()[Layer().Count() - 4]->Bounds.Left % 2520, 0) << "on the grid";
}

TEST_F(ClipboardTest, CutCopiesThenDeletesAsOneDeleteStep)
{
  TBaseObject& kept = AddBox({0, 0, 25200, 25200});
  TBaseObject& cut = AddBox({50400, 0, 75600, 25200});
  Settle();
  Window().SetActiveObject(&cut);
  Trigger("CutAction");
  ASSERT_EQ(Layer().Count(), 1);
  // The remaining object is the very one that was kept, not a copy made anew.
  EXPECT_EQ(Layer()[0], &kept);
  // Cutting is named after its deletion; the copying half leaves no step of its own.
  EXPECT_EQ(UndoText(), "Undo Delete");
  ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(Diagram));
  MoveMouseTo({10000, 10000});
  Trigger("PasteAction");
  ASSERT_EQ(Layer().Count(), 2);
  // The original is gone, but the paste still lands one grid step away from where it was.
  EXPECT_EQ(Layer()[1]->Bounds, (TRect{50400 + 2520, 2520, 75600 + 2520, 25200 + 2520}));
}

TEST_F(ClipboardTest, DamagedOrEmptyRecordsChangeNothingAndRecordNoStep)
{
  TBaseObject& box = AddBox({0, 0, 25200, 25200});
  box.Selected = true;
  Settle();
  Window().SetActiveObject(&box);
  TMemStream record;
  Layer().SaveSelection(record);
  // The block is the saved selection with its length in front, which is what the cases below
  // tamper with.
  const std::vector<uint8_t> good = DiagramClipboardBlock(MemStreamBytes(record));
  TDiagramLayer empty;
  TMemStream none;
  empty.SaveSelection(none);
  const std::vector<uint8_t> noObjects = DiagramClipboardBlock(MemStreamBytes(none));

  // Copies the first count bytes, or the whole vector if it is shorter.
  auto bytes = [](const std::vector<uint8_t>& v, size_t count) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(std::min(count, v.size())));
  };
  QByteArray longer = bytes(good, good.size());
  longer[0] = char(uint8_t(longer[0]) + 1);  // the length claims one byte more than follows
  QByteArray negative = bytes(good, good.size());
  // The length is stored low byte first, so byte 3 holds the sign; 0x80 there makes it negative.
  negative[3] = char(0x80);
  // A null error means that the paste must end without a message.
  struct Case { const char* what; QByteArray block; const char* error; };
  const Case cases[] = {
    {"length past the block", longer, "Damaged clipboard data"},
    {"negative length", negative, "Damaged clipboard data"},
    {"cut inside the record", bytes(good, good.size() - 5), "Damaged clipboard data"},
    {"no objects", bytes(noObjects, noObjects.size()), nullptr},
  };
  // Taken once before the loop, so a change left by one case also shows up in those after it.
  const std::vector<uint8_t> layerBefore = SavedBytes(Layer());
  const int modified = Window().ModifiedCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prompts().Errors.clear();
    PutOnClipboard(Diagram, c.block);
    Trigger("PasteAction");
    EXPECT_EQ(SavedBytes(Layer()), layerBefore);
    EXPECT_EQ(UndoCount(), 0);
    EXPECT_EQ(Window().ModifiedCount(), modified);
    EXPECT_EQ(Window().ActiveObject(), &box);
    EXPECT_TRUE(box.Selected);
    // The list is cleared for each case, so this also catches a second message about the same
    // block.
    EXPECT_EQ(Prompts().Errors, c.error ? QStringList{c.error} : QStringList{});
  }
}

TEST_F(ClipboardTest, WhatCopyTookDoesNotChangeAfterwards)
{
  TBaseObject& box = AddBox({25200, 25200, 50400, 37800});
  Settle();
  Window().SetActiveObject(&box);
  // The pictures take the objects as they are drawn, outline and all.
  const double width = box.GetBounds().Width();
  Trigger("CopyAction");
  const QByteArray shadowless = QApplication::clipboard()->mimeData()->data("image/x-emf");

  // The object moves, the document casts shadows from now on, then is replaced altogether.
  box.Bounds = {0, 0, 100800, 100800};
  // Neither the larger box nor the shadows may reach the data already offered.
  Trigger("ObjectShadowsAction");
  ASSERT_TRUE(Window().Document().Shadows);
  const QByteArray later = QApplication::clipboard()->mimeData()->data("image/x-emf");
  // Asking for the picture again would give other bytes if it were drawn from the box as it is
  // now.
  EXPECT_EQ(later, shadowless);
  // The span points into the bytes of later, which therefore has to outlive it.
  const std::span<const uint8_t> emf(reinterpret_cast<const uint8_t*>(later.constData()), size_t(later.size()));
  const double scale = Window().Canvas().ScreenScale();
  // Bounds in a metafile header include their last pixel, so Right + 1 is the width counted from
  // zero.
  EXPECT_EQ(ReadEmfHeader(emf).Bounds.Right + 1, int32_t(std::nearbyint(width * scale)) + 2) << "no shadow";

  Window().SetModifiedCount(0);
  ASSERT_TRUE(Window().FileCommands().New());
  Window().Document().Shadows = true;
  ProcessEvents();
  MoveMouseTo({10000, 10000});
  Trigger("PasteAction");
  ASSERT_EQ(Layer().Count(), 1);
  // The size is that of the moment of copying, 25200 by 12600, and not the 100800 square the box
  // became afterwards.
  EXPECT_EQ(Layer()[0]->Bounds, (TRect{25200 + 2520, 25200 + 2520, 50400 + 2520, 37800 + 2520}));

  // A copy with shadows on is wider by the shadow.
  Window().SetActiveObject(Layer()[0]);
  Trigger("CopyAction");
  const QByteArray shadowed = QApplication::clipboard()->mimeData()->data("image/x-emf");
  const std::span<const uint8_t> withShadow(reinterpret_cast<const uint8_t*>(shadowed.constData()), size_t(shadowed.size()));
  // The pasted box is as wide as the original was, so the 1890 extra units, three quarters of a
  // millimetre, are the shadow's.
  EXPECT_EQ(ReadEmfHeader(withShadow).Bounds.Right + 1, int32_t(std::nearbyint((width + 1890) * scale)) + 2);
}

TEST_F(ClipboardTest, PasteTakesTheFirstFormatListedAndPasteSpecialOffersEachKind)
{
  // The arguments are width, depth and height, so the picture is 4 by 2 pixels and (3, 1) is its
  // last pixel.
  TLinearBitmap picture(4, pf24bit, 2);
  picture.Clear(0x00FF00);
  TMemStream png;
  picture.SaveToStream(png, "PNG");
  const std::vector<uint8_t> pngBytes = MemStreamBytes(png);
  auto* data = new QMimeData;
  // The formats are listed in the order they are set. HTML comes first but has no kind to paste
  // as, so it must be passed over.
  data->setData("text/html", "<b>x</b>");
  data->setText("two\r\nlines");
  data->setData("image/png", QByteArray(reinterpret_cast<const char*>(pngBytes.data()), qsizetype(pngBytes.size())));
  // These bytes are no bitmap. They do no harm because image/png stands before them and the bitmap
  // kind takes the first format listed.
  data->setData("image/bmp", "not looked at");
  QApplication::clipboard()->setMimeData(data);

  // Entries stand for kinds, not formats: PNG and BMP share one, and HTML gets none.
  const std::vector<TPasteEntry> entries = TClipboardCommands::PasteSpecialEntries(*QApplication::clipboard()->mimeData());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Caption, "Bitmap");
  EXPECT_EQ(entries[0].Format, "image/png") << "the first bitmap format listed";
  EXPECT_EQ(entries[1].Caption, "Text");

  MoveMouseTo({26000, 26000});
  Trigger("PasteAction");
  ASSERT_EQ(Layer().Count(), 1);
  auto* text = dynamic_cast<TTextObject*>(Layer()[0]);
  ASSERT_TRUE(text) << "text is listed before the picture";
  // The line break of two characters becomes a backslash and an n, the way a text object stores
  // it.
  EXPECT_EQ(text->Text, "two\\nlines");
  EXPECT_EQ(text->Bounds.Left, 25200) << "toward zero on the grid";
  EXPECT_EQ(Window().ActiveObject(), text);

  // Paste special, the bitmap chosen in the dialog.
  AnswerNextModal([](QWidget& window) {
    // The cast throws if some other window comes up, so a wrong dialog cannot pass for this one.
    auto& form = dynamic_cast<TPasteSpecialForm&>(window);
    EXPECT_EQ(form.windowTitle(), "Paste special");
    ASSERT_EQ(form.FormatList()->count(), 2);
    EXPECT_EQ(form.FormatList()->currentRow(), 0);
    form.FormatList()->setCurrentRow(0);
    form.accept();
  });
  // Returns once the answer set up above has closed the dialog.
  Trigger("PasteSpecialAction");
  ASSERT_EQ(Layer().Count(), 2);
  auto* bitmap = dynamic_cast<TBitmapObject*>(Layer()[1]);
  ASSERT_TRUE(bitmap);
  // The last pixel shows that the whole picture was read, to its right and bottom edges.
  EXPECT_EQ(bitmap->Bitmap->GetPixel(3, 1), 0x00FF00u);
  EXPECT_EQ(bitmap->ColorKeyMask, nullptr);
  EXPECT_EQ(UndoText(), "Undo Paste");

  AnswerNextModal([](QWidget& window) { dynamic_cast<QDialog&>(window).reject(); });
  Trigger("PasteSpecialAction");
  EXPECT_EQ(Layer().Count(), 2) << "cancelled";
  EXPECT_TRUE(Prompts().Errors.isEmpty());

  // Neither command can use this format, so both have to report it and leave the layer alone.
  PutOnClipboard("application/octet-stream", "?");
  Trigger("PasteAction");
  Trigger("PasteSpecialAction");
  EXPECT_EQ(Prompts().Errors, (QStringList{"Unsupported clipboard format", "Unsupported clipboard format"}));
  EXPECT_EQ(Layer().Count(), 2);
}

TEST_F(ClipboardTest, TextThatDiagramsCannotHoldIsPastedWithAWarning)
{
  auto* data = new QMimeData;
  data->setText(QString::fromUtf8("caf\xC3\xA9 \xE2\x98\x83"));  // a snowman has no byte
  QApplication::clipboard()->setMimeData(data);
  // Queued before the paste, which asks whether to go on with the loss.
  Prompts().Answers.push_back(mrOk);
  Trigger("PasteAction");
  ASSERT_EQ(Layer().Count(), 1);
  // The accented letter fits in one byte, 0xE9, and is kept; the snowman turns into a question
  // mark.
  EXPECT_EQ(static_cast<TTextObject*>(Layer()[0])->Text, "caf\xE9 ?");
  ASSERT_EQ(Prompts().Questions.size(), 1);
  EXPECT_TRUE(Prompts().Questions[0].contains("\"?\""));
}

TEST_F(ClipboardTest, AFullLayerTakesNoMoreObjects)
{
  // Goes straight to the layer, so filling it leaves Paste as the one command that meets the
  // limit.
  for (int i = 0; i < TDiagramLayer::MaxStoredCount; ++i) Layer().AddObject(std::make_unique<TTextObject>());
  auto* data = new QMimeData;
  data->setText("one more");
  QApplication::clipboard()->setMimeData(data);
  Trigger("PasteAction");
  // The refusal has to come before the text object is added; one more would exceed what the layer
  // can store.
  EXPECT_EQ(Layer().Count(), TDiagramLayer::MaxStoredCount);
  EXPECT_EQ(Prompts().Errors, QStringList{"A layer holds at most 65535 objects"});
}

TEST_F(ClipboardTest, AnEvaluatorPlotPastesAsAMetafile)
{
  TSymbolTable& table = GlobalSymbolTable();
  auto plot = std::make_shared<TPlotFunction>();
  // Evaluate looks the function up by this name in the table it is given.
  table.Define("plot", plot);
  // Stands in for the modal display: the form is shown, plotted and copied without waiting for a
  // user.
  TPlotFunction::SetShowWindow([](TExpressionPlotForm& form) {
    form.resize(300, 200);
    form.show();
    form.DoPlot();
    QApplication::clipboard()->setMimeData(form.CopiedGraph());
  });
  try {
    // Plots x over itself; the window function above runs inside this call, so the clipboard is
    // filled by the time it ends.
    Evaluate("plot(x, x)", &table, true);
  } catch (const EExpressionError&) {
    // a plot always ends its evaluation this way
  }
  // The window function is shared by the whole program, so the modal display is put back for later
  // tests. The symbol table is global too and loses the entry below.
  TPlotFunction::SetShowWindow([](TExpressionPlotForm& form) { form.exec(); });
  table.Remove("plot");

  Trigger("PasteAction");
  ASSERT_EQ(Layer().Count(), 1);
  auto* metafile = dynamic_cast<TMetafileObject*>(Layer()[0]);
  ASSERT_TRUE(metafile);
  // Checks that the graph arrives as an enhanced metafile, not just as some picture.
  EXPECT_EQ(metafile->Metafile->Format(), TMetafileFormat::Enhanced);
  EXPECT_GT(metafile->Bounds.Width(), 0);
}

class PictureInsertionTest : public ClipboardTest {
protected:
  // SaveToFile is given nothing but the path, so the ending of the name has to tell the format.
  QString WritePicture(const QString& name, const TLinearBitmap& picture)
  {
    const QString path = PathInFolder(name);
    picture.SaveToFile(path.toStdString());
    return path;
  }
};

TEST_F(PictureInsertionTest, InsertPictureAddsTheFileAtTheMouse)
{
  TLinearBitmap picture(96, pf24bit, 48);
  picture.Clear(0x0000FF);
  const QString path = WritePicture("red square.bmp", picture);
  MoveMouseTo({30000, 40000});
  // The next open dialog answers with this path instead of waiting for a user.
  Prompts().OpenChoices.push_back(path);
  Trigger("InsertPictureAction");
  ASSERT_EQ(Layer().Count(), 1);
  auto* bitmap = dynamic_cast<TBitmapObject*>(Layer()[0]);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->Name, "Bitmap red square");
  // Read back from the tools, because turning the point into a whole pixel shifts it a little from
  // 30000, 40000.
  const TPoint mouse = Window().Interaction().Tools().MousePos();
  EXPECT_EQ(bitmap->Bounds.Left, mouse.X) << "not snapped";
  // ScreenScale times 64008 units per inch gives the screen's dots per inch. At 96 of them, 96
  // pixels become 64008 units, one inch.
  EXPECT_EQ(bitmap->Bounds.Width(), 96 * 64008 / std::lround(Window().Canvas().ScreenScale() * 64008));
  EXPECT_EQ(UndoText(), "Undo add Bitmap red square");

  // The dialog starts at the picture chosen last; cancelling it inserts nothing.
  Prompts().OpenChoices.push_back(std::nullopt);
  Trigger("InsertPictureAction");
  EXPECT_EQ(Layer().Count(), 1);

  // A file that cannot be read adds one message and no object.
  Prompts().OpenChoices.push_back(PathInFolder("missing.png"));
  Trigger("InsertPictureAction");
  EXPECT_EQ(Layer().Count(), 1);
  EXPECT_EQ(Prompts().Errors.size(), 1);
}

TEST_F(PictureInsertionTest, APictureDroppedOnTheCanvasLandsWhereItWasDropped)
{
  TLinearBitmap picture(10, pf24bit, 10);
  picture.Clear(0x00FF00);
  const QString path = WritePicture("dropped.png", picture);
  Window().Canvas().RepaintIfDirty();
  const TPoint target{50400, 63000};
  const TPoint pixel = DocToDevice(Window().Canvas().ViewContext(), target);
  QWidget* frame = Window().Canvas().CanvasFrame();
  // The events below go to the window, not to the frame, so the pixel has to be given in the
  // window's coordinates.
  const QPointF at = frame->mapTo(&Window(), QPointF(pixel.X, pixel.Y));

  // The events hold a pointer to this object, so it must outlive both of them.
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Window(), &enter);
  // In a real drag Qt delivers a drop only where the drag was accepted, so this is checked first.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Window(), &drop);
  ProcessEvents();
  ASSERT_EQ(Layer().Count(), 1);
  EXPECT_EQ(typeid(*Layer()[0]), typeid(TBitmapObject));
  // Whole pixels limit the accuracy: at 96 dots per inch one pixel is about 667 units, within the
  // 1000 allowed.
  EXPECT_NEAR(Layer()[0]->Bounds.Left, target.X, 1000);
  EXPECT_NEAR(Layer()[0]->Bounds.Top, target.Y, 1000);
  EXPECT_EQ(UndoText(), "Undo add Bitmap dropped");
}

// An icon file of two images: a 2 x 2 one of 24 bits (red, hidden top-left pixel) and a 3 x 1 one.
QByteArray TwoIcons()
{
  auto image = [](int width, int height) {
    QByteArray dib;
    // Writes the lowest bytes of v, low byte first, as icon files store their numbers.
    auto put = [&](uint32_t v, int bytes) { for (int i = 0; i < bytes; ++i) dib.append(char(v >> (8 * i))); };
    // The height is doubled because it counts the colour rows and the mask rows together. With the
    // six zero fields below, the header comes to the 40 bytes it states.
    put(40, 4), put(uint32_t(width), 4), put(uint32_t(2 * height), 4), put(1, 2), put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    // Rows are padded to a multiple of 4 bytes: 2 pixels take 6 bytes and fill 8, 3 pixels take 9
    // and fill 12.
    const int colourRow = (width * 3 + 3) / 4 * 4;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) put(0xFF0000, 3);  // blue, green, red: red
      for (int p = width * 3; p < colourRow; ++p) put(0, 1);
    }
    // The mask has one bit per pixel and its rows also fill 4 bytes. Rows run from the bottom up,
    // so the last one written is the top, and 0x80 is its leftmost pixel.
    for (int y = 0; y < height; ++y) put(y == height - 1 ? 0x80 : 0, 4);  // the top-left pixel hidden
    return dib;
  };
  const QByteArray images[] = {image(2, 2), image(3, 1)};
  QByteArray file;
  auto put = [&](uint32_t v, int bytes) { for (int i = 0; i < bytes; ++i) file.append(char(v >> (8 * i))); };
  // The file header: a reserved zero, type 1 for icons and the number of images.
  put(0, 2), put(1, 2), put(2, 2);
  // The first image follows the 6-byte header and two entries of 16 bytes, at 38. It is 64 bytes
  // long, 40 + 2 * 8 + 2 * 4, so the second starts at 102.
  uint32_t offset = 6 + 2 * 16;
  for (const QByteArray& dib : images) {
    // Width, height and colour count are left at zero, so the sizes listed in the dialog have to
    // come from the images' own headers.
    put(0, 4), put(1, 2), put(24, 2), put(uint32_t(dib.size()), 4), put(offset, 4);
    offset += uint32_t(dib.size());
  }
  for (const QByteArray& dib : images) file.append(dib);
  return file;
}

TEST_F(PictureInsertionTest, IconFilesOfSeveralImagesAskWhichOne)
{
  const QString path = PathInFolder("two.ico");
  {
    // The block closes the file, so its bytes are written out before the command reads it.
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(TwoIcons());
  }
  AnswerNextModal([](QWidget& window) {
    auto& form = dynamic_cast<TIconChooserForm&>(window);
    EXPECT_EQ(form.windowTitle(), "Select icon to import from file");
    ASSERT_EQ(form.IconList()->count(), 2);
    EXPECT_EQ(form.IconList()->item(0)->text(), "Icon 2 x 2 24 bit");
    // The first icon has to be previewed before the user selects one.
    EXPECT_FALSE(form.Preview()->pixmap().isNull());
    // Takes the second icon, so the 3 by 1 size below proves that the choice was followed.
    form.IconList()->setCurrentRow(1);
    form.SetTransparentColor(0xFFFFFF);
    form.accept();
  });
  Prompts().OpenChoices.push_back(path);
  Trigger("InsertPictureAction");
  ASSERT_EQ(Layer().Count(), 1);
  const TLinearBitmap& picture = *static_cast<TBitmapObject*>(Layer()[0])->Bitmap;
  EXPECT_EQ(picture.Width(), 3);
  EXPECT_EQ(picture.Height(), 1);
  // With a single row the bottom row is also the top one, so the hidden pixel is at (0, 0). It is
  // red in the file and must show the white chosen.
  EXPECT_EQ(picture.GetPixel(0, 0), 0xFFFFFFu) << "its hidden pixel on the colour chosen";

  AnswerNextModal([](QWidget& window) { dynamic_cast<QDialog&>(window).reject(); });
  Prompts().OpenChoices.push_back(path);
  Trigger("InsertPictureAction");
  EXPECT_EQ(Layer().Count(), 1) << "cancelled";
  EXPECT_TRUE(Prompts().Errors.isEmpty()) << "silently";
  // The loader is shared by the whole program, so its colour is set here and a later test does not
  // inherit the white.
  dynamic_cast<TICOLoader&>(BitmapLoaders().FindLoader("ICO")).TransparentColor = 0xFF00FF;
}

} // namespace
} // namespace vt::test
