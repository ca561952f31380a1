// Copy, Cut, Paste, Paste special and Insert picture, and pictures dropped on the window.
//
// Copy writes the selection record of the active layer (with the active object selected) and puts it on
// the clipboard with pictures of the objects (DiagramMimeData.h). Paste takes the first format the
// clipboard lists that it can paste (platform/ClipboardFormats.h); Paste special lets the user choose among
// them, one entry per kind. Pictures and metafiles are read by the program's own readers, never by Qt's.
//
// Every paste or insertion either adds its objects and records one undo step, or fails before anything
// changed: a damaged clipboard, a picture of no size, a layer that is full all leave the layer as it was.
// Pasted objects of the program's own format are moved on by one grid step, so that a copy pasted into
// its own layer does not hide what it was copied from, and moved to the mouse when they would land outside
// the part of the page on screen.
#pragma once

#include "dialogs/PasteSpecial.h"
#include "model/Geometry.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QMimeData;
class QWidget;

namespace vt {

class IEditorHost;
class TBaseObject;
class TCanvasInteraction;
class TCanvasView;
class TDesignerSetup;
class TEditorActions;
class TUserPrompts;

struct TClipboardCommandParts {
  IEditorHost& Host;
  QWidget& Window;
  TEditorActions& Actions;
  TCanvasInteraction& Interaction;
  TCanvasView& Canvas;
  const TDesignerSetup& Options;
  TUserPrompts& Prompts;
  QString& ImagePath;  // where the picture dialog starts; the last picture inserted
};

class TClipboardCommands : public QObject {
public:
  // Attaches the commands to CopyAction, CutAction, PasteAction, PasteSpecialAction and InsertPictureAction.
  TClipboardCommands(const TClipboardCommandParts& parts, QObject* parent);

  void CopyActionExecute();
  void CutActionExecute();
  void PasteActionExecute();
  void PasteSpecialActionExecute();
  void InsertPictureActionExecute();
  // A file dropped on the window that is neither a document nor a palette, inserted at the document point;
  // what fails is shown to the user.
  void InsertDroppedPicture(const QString& path, TPoint at);

  // Inserts one format of data, as Paste and Paste special do. Raises "Unsupported clipboard format" for a
  // format paste does not take.
  void PasteFormat(const QMimeData& data, const QString& format);

  // The formats of data that paste takes, in the order data lists them.
  static QStringList PastableFormats(const QMimeData& data);
  // Paste special's entries: the program's own objects, a metafile, a bitmap and text, each when data has
  // it, standing for the first format of its kind that data lists.
  static std::vector<TPasteEntry> PasteSpecialEntries(const QMimeData& data);

private:
  void PasteDiagram(const QByteArray& block);
  void InsertPicture(const QString& path, TPoint at);
  // Appends object to the active layer as its only selected object, makes it active, records the step.
  void AddNewObject(std::unique_ptr<TBaseObject> object, const QString& caption);
  void FinishPaste();
  // The mouse position, each coordinate rounded toward zero to the grid.
  TPoint PastePosition() const;
  int PixelsPerInch() const;
  QString PasteCaption() const;

  TClipboardCommandParts parts_;
};

} // namespace vt
