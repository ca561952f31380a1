/*
 * Carries out the clipboard commands and the insertion of pictures. Copy writes the selection to a
 * record and hands it to the system clipboard; the paste commands choose a format, and PasteFormat
 * turns its data into objects on the active layer. Pasted pictures and text, like pictures from
 * files, go through AddNewObject, while a diagram block may bring several objects and is placed by
 * PasteDiagram. Both ways end by recording an undo step. Errors are raised as exceptions and left
 * to the guard around each command.
 */
#include "editor/ClipboardCommands.h"

#include "dialogs/IconChooser.h"
#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "editor/DiagramMimeData.h"
#include "editor/EditorHost.h"
#include "editor/GuardedCommand.h"
#include "editor/PictureInsertion.h"
#include "editor/UserPrompts.h"
#include "foundation/CodePage.h"
#include "foundation/Errors.h"
#include "foundation/MemStreamBytes.h"
#include "imaging/BitmapLoader.h"
#include "model/DiagramClipboard.h"
#include "model/DiagramContainer.h"
#include "objects/BitmapObject.h"
#include "objects/MetafileObject.h"
#include "objects/TextObject.h"
#include "platform/ClipboardFormats.h"
#include "services/BusyCursor.h"
#include "services/DesignerSetup.h"
#include "services/UiText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cmath>
#include <span>

namespace vt {

namespace {

constexpr double UnitsPerInch = 64008;

// Only a view of the bytes: the QByteArray must outlive it, so callers keep the data in a variable
// or parameter while it is read.
std::span<const uint8_t> BytesOf(const QByteArray& data)
{
  return {reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())};
}

[[noreturn]] void RaiseUnsupportedFormat()
{
  throw Exception(LookupString("Unsupported clipboard format"));
}

// The right and bottom edges lie outside, so a rectangle whose edges are equal or reversed
// contains no point.
bool Contains(const TRect& r, TPoint p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }

} // namespace

TClipboardCommands::TClipboardCommands(const TClipboardCommandParts& parts, QObject* parent)
    : QObject(parent), parts_(parts)
{
  const std::pair<const char*, void (TClipboardCommands::*)()> commands[] = {
      {"CopyAction", &TClipboardCommands::CopyActionExecute},
      {"CutAction", &TClipboardCommands::CutActionExecute},
      {"PasteAction", &TClipboardCommands::PasteActionExecute},
      {"PasteSpecialAction", &TClipboardCommands::PasteSpecialActionExecute},
      {"InsertPictureAction", &TClipboardCommands::InsertPictureActionExecute},
  };
  for (const auto& [name, command] : commands) {
    // The member pointer is copied into the handler, since the table ends with the constructor
    // while the handler stays connected.
    parts_.Actions.SetHandler(QString::fromLatin1(name), [this, command = command] {
      RunGuardedCommand(parts_.Window, parts_.Prompts, [&] { (this->*command)(); });
    });
  }
}

void TClipboardCommands::CopyActionExecute()
{
  TBaseObject* active = parts_.Host.ActiveObject();
  TDiagramLayer* layer = parts_.Host.ActiveLayer();
  if (!active || !layer) return;
  // SaveSelection works on selected objects, so the active one is marked first to be part of the
  // record.
  active->Selected = true;
  TMemStream record;
  layer->SaveSelection(record);
  // What the pictures depend on is taken now: later changes to the document do not reach the clipboard.
  TClipboardPictureSetup setup;
  setup.Shadows = parts_.Host.Document().Shadows;
  setup.Font = parts_.Canvas.DocumentFont();
  setup.Scale = std::max(parts_.Options.ClipboardScale, 1) * parts_.Canvas.ScreenScale();
  setup.Antialias = parts_.Options.Antialiasing;
  // The clipboard takes ownership of the mime data object, so it is not deleted here.
  QApplication::clipboard()->setMimeData(new TDiagramMimeData(MemStreamBytes(record), setup));
}

void TClipboardCommands::CutActionExecute()
{
  CopyActionExecute();
  // Deleting goes through the action, so it runs the same handler as the menu entry, and does
  // nothing if that action is disabled. The copy has to come first, while the objects still exist.
  parts_.Actions[QStringLiteral("DeleteAction")]->trigger();
}

void TClipboardCommands::PasteActionExecute()
{
  const QMimeData* data = QApplication::clipboard()->mimeData();
  const QStringList formats = data ? PastableFormats(*data) : QStringList();
  if (formats.isEmpty()) RaiseUnsupportedFormat();
  // Takes the first format this program can read, in the order in which the clipboard lists them.
  PasteFormat(*data, formats.first());
}

void TClipboardCommands::PasteSpecialActionExecute()
{
  const QMimeData* data = QApplication::clipboard()->mimeData();
  const std::vector<TPasteEntry> entries = data ? PasteSpecialEntries(*data) : std::vector<TPasteEntry>();
  if (entries.empty()) RaiseUnsupportedFormat();
  const std::optional<QString> chosen = ChoosePasteFormat(entries);
  if (!chosen) return;
  // The dialog ran an event loop: the clipboard may have changed meanwhile.
  data = QApplication::clipboard()->mimeData();
  // The data is fetched anew because the earlier pointer may no longer be valid, and the chosen
  // format is looked up again because new contents may lack it.
  if (!data || !data->hasFormat(*chosen)) RaiseUnsupportedFormat();
  PasteFormat(*data, *chosen);
}

QStringList TClipboardCommands::PastableFormats(const QMimeData& data)
{
  QStringList pastable;
  for (const QString& format : data.formats())
    if (PastedKindOf(format.toStdString())) pastable.append(format);
  return pastable;
}

// The order of the kinds here sets the order of the entries, whatever the clipboard's own order.
// Each kind gets at most one entry, with its first format: two bitmap formats and a text make one
// bitmap entry and one text entry.
std::vector<TPasteEntry> TClipboardCommands::PasteSpecialEntries(const QMimeData& data)
{
  const std::pair<TClipboardKind, QString> kinds[] = {
      {TClipboardKind::Diagram, QStringLiteral("Vantrel")},
      {TClipboardKind::Metafile, UiText("Windows metafile")},
      {TClipboardKind::Bitmap, UiText("Bitmap")},
      {TClipboardKind::Text, UiText("Text")},
  };
  const QStringList formats = PastableFormats(data);
  std::vector<TPasteEntry> entries;
  for (const auto& [kind, caption] : kinds) {
    for (const QString& format : formats) {
      if (PastedKindOf(format.toStdString()) != kind) continue;
      entries.push_back({caption, format});
      break;
    }
  }
  return entries;
}

void TClipboardCommands::PasteFormat(const QMimeData& data, const QString& format)
{
  const std::optional<TClipboardKind> kind = PastedKindOf(format.toStdString());
  // The layer is checked here, before the data is decoded; PasteDiagram and AddNewObject rely on
  // it and use the active layer without a check of their own.
  if (!kind || !parts_.Host.ActiveLayer()) RaiseUnsupportedFormat();
  switch (*kind) {
    case TClipboardKind::Diagram:
      PasteDiagram(data.data(format));
      return;
    case TClipboardKind::Bitmap: {
      const QByteArray bytes = data.data(format);
      const std::string picture(PictureFormatOf(format.toStdString()));
      AddNewObject(BitmapObjectFromBytes(BytesOf(bytes), picture, PastePosition(), PixelsPerInch()), PasteCaption());
      return;
    }
    case TClipboardKind::Metafile: {
      const QByteArray bytes = data.data(format);
      AddNewObject(MetafileObjectFromBytes(BytesOf(bytes), PastePosition()), PasteCaption());
      return;
    }
    case TClipboardKind::Text: {
      // Uses Qt's text() instead of the raw bytes of the format, which leaves the decoding to Qt.
      const TMarkupText text = MarkupOfPlainText(data.text());
      AddNewObject(NewTextObject(text.Markup, PastePosition(), parts_.Canvas.DocumentFont(), parts_.Canvas.ScreenScale()),
                   PasteCaption());
      // The warning comes after the text object has been added and its undo step recorded, so it
      // reports a finished paste.
      if (text.Replaced) {
        parts_.Prompts.Ask(UiText("The text holds characters that diagrams cannot store; they were pasted as \"?\""),
                           TMsgDlgType::Warning, mbOK);
      }
      return;
    }
  }
}

void TClipboardCommands::PasteDiagram(const QByteArray& block)
{
  TDiagramLayer& layer = *parts_.Host.ActiveLayer();
  // Nothing changes until the whole record has been read: a damaged one leaves the layer as it was.
  if (PasteDiagramBlock(layer, BytesOf(block)) == 0) return;
  parts_.Host.SetActiveObject(nullptr);
  const TDesignerSetup& options = parts_.Options;
  TPoint delta;
  // Shifts the pasted objects by one grid step, so that copies of objects still in place do not
  // cover them exactly. With both steps at 1 or less there is no shift.
  if (options.GridX > 1 || options.GridY > 1) layer.MoveSelected(options.GridX, options.GridY, delta, 0, {1, 1}, -1);

  // The pasted objects are moved to the mouse when they would land out of sight.
  const TRect selection = layer.GetSelectionBounds();
  // The edges are added in 64 bits; the mean of two 32-bit values fits 32 bits again, so the cast
  // loses nothing but the half.
  const TPoint centre{int32_t((int64_t(selection.Left) + selection.Right) / 2),
                      int32_t((int64_t(selection.Top) + selection.Bottom) / 2)};
  const TDiagramPage* page = parts_.Host.ActivePage();
  const QWidget* frame = parts_.Canvas.CanvasFrame();
  TRect visible = DocRectFromDevice(parts_.Canvas.ViewContext(), {0, 0, frame->width(), frame->height()});
  if (page) {
    // Limits the view to the page. If the two do not overlap, the edges cross, for example left
    // 5000 and right 4000; Contains then fails for every point and the objects go to the mouse.
    visible = {std::max(visible.Left, 0), std::max(visible.Top, 0), std::min(visible.Right, page->Width),
               std::min(visible.Bottom, page->Height)};
  }
  if (!Contains(visible, centre)) {
    const TPoint mouse = parts_.Interaction.Tools().MousePos();
    layer.MoveSelected(mouse.X - centre.X, mouse.Y - centre.Y, delta, 0, {options.GridX, options.GridY}, 0);
  }
  // The last object of the layer becomes active; the layer cannot be empty here, as a paste of
  // nothing has already returned.
  parts_.Host.SetActiveObject(layer[layer.Count() - 1]);
  FinishPaste();
}

void TClipboardCommands::AddNewObject(std::unique_ptr<TBaseObject> object, const QString& caption)
{
  TDiagramLayer& layer = *parts_.Host.ActiveLayer();
  // Comes before any change, so that an exception from this check leaves the selection and the
  // layer untouched.
  CheckRoomForObjects(layer, 1);
  layer.DeselectAll();
  // The plain pointer is kept because the unique_ptr is empty once the layer has taken the object
  // over.
  TBaseObject* added = object.get();
  layer.AddObject(std::move(object));
  // Only once it is in the layer, where every part of the window that looks at the active object finds it.
  parts_.Host.SetActiveObject(added);
  parts_.Host.InvalidateCanvas();
  // Recorded last, after the object has been added and made active, so that the step covers the
  // finished change.
  parts_.Interaction.RecordUndoStep(caption, true);
  parts_.Host.TakeFocusFromControls();
}

void TClipboardCommands::FinishPaste()
{
  parts_.Host.InvalidateCanvas();
  parts_.Interaction.RecordUndoStep(PasteCaption(), true);
  parts_.Host.TakeFocusFromControls();
}

void TClipboardCommands::InsertPictureActionExecute()
{
  QString path = parts_.ImagePath;
  const QString filter = UiText("Known image formats") + QStringLiteral(" (") + ToQString(BitmapLoaders().GetLoadFilter());
  if (!parts_.Prompts.SelectPictureFile(path, filter)) return;
  // Remembered only after the user has confirmed, so cancelling keeps the former path as the next
  // starting point.
  parts_.ImagePath = path;
  InsertPicture(path, parts_.Interaction.Tools().MousePos());
}

void TClipboardCommands::InsertDroppedPicture(const QString& path, TPoint at)
{
  // A drop does not come through one of the actions connected in the constructor, so it needs the
  // guard here.
  RunGuardedCommand(parts_.Window, parts_.Prompts, [&] {
    parts_.ImagePath = path;
    InsertPicture(path, at);
  });
}

void TClipboardCommands::InsertPicture(const QString& path, TPoint at)
{
  if (!parts_.Host.ActiveLayer()) return;
  std::unique_ptr<TBaseObject> object;
  {
    // The busy cursor lasts for this block only and is gone before the object is added. Exceptions
    // other than EAbort pass on to the guard of the calling command.
    TBusyCursor busy;
    try {
      object = PictureObjectFromFile(path.toStdString(), at, PixelsPerInch(), ChooseIcon);
    } catch (const EAbort&) {
      return;  // the user cancelled the choice of an icon
    }
  }
  // The caption must be made before the next line, which moves the object away and leaves nothing
  // to read the name from.
  const QString caption = UiTextFormat("add %s", QString::fromStdString(Cp1252ToUtf8(object->Name)));
  AddNewObject(std::move(object), caption);
}

TPoint TClipboardCommands::PastePosition() const
{
  return GridCorner(parts_.Interaction.Tools().MousePos(), {parts_.Options.GridX, parts_.Options.GridY});
}

int TClipboardCommands::PixelsPerInch() const
{
  // The screen scale is in pixels per document unit, so a scale of 96 / 64008 gives 96. The lower
  // limit of 1 keeps a tiny scale from rounding to zero.
  return std::max(1, int(std::lround(parts_.Canvas.ScreenScale() * UnitsPerInch)));
}

QString TClipboardCommands::PasteCaption() const
{
  // Takes the name of the undo step from the menu entry, without its access-key mark, so the two
  // read alike.
  return PlainCaption(parts_.Actions[QStringLiteral("PasteAction")]->text());
}

} // namespace vt
