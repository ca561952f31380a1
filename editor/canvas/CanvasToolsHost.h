// What the canvas tools need of the main window and of the canvas panel, and nothing more: the active
// layer and object, the step recorder, the view (hit bitmap, scroll, zoom) and the feedback they give
// (status texts, the canvas tooltip and cursor, the checked mouse mode). The window implements it over
// itself and its canvas view; the tests implement it over a document and a hit canvas of their own.
#pragma once

#include "model/DrawContext.h"

#include <QString>

#include <string>

namespace vt {

class TBaseObject;
class TDiagramLayer;
class THitCanvas;
struct TDesignerSetup;

enum TMouseMode : uint8_t { mmEdit = 0, mmZoom = 1, mmMoveCanvas = 2, mmDraw = 3 };

// The canvas cursors: 1..8 are the program's own (numbered as registered), the rest the system's.
enum class TCanvasCursor : uint8_t {
  Arrow = 0,
  BoxSelect = 1,
  Move = 2,
  DrawRectangle = 3,
  Hand = 4,
  Zoom = 5,
  ColorSelect = 6,
  Pen = 7,
  Rotate = 8,
  SizeAll,
  SizeNWSE,  // north-west to south-east
  SizeNESW,
  SizeNS,
  SizeWE,
};

// The status bar panels the tools write to.
enum TCanvasStatusPanel : int { spHint = 0, spPosition = 3 };

class ICanvasToolHost {
public:
  // The document side.
  virtual TDiagramLayer* ActiveLayer() = 0;
  virtual TBaseObject* ActiveObject() const = 0;
  virtual void SetActiveObject(TBaseObject* object) = 0;
  virtual void RecordUndoStep(const QString& caption, bool refreshTree) = 0;
  virtual void RefreshObjectTree() = 0;
  virtual int PageCount() const = 0;
  virtual int ActivePageIndex() const = 0;
  virtual void SetActivePage(int index) = 0;
  virtual const TDesignerSetup& Options() const = 0;
  // The style of objects drawn with the mouse.
  virtual const TBaseObject& DefaultProperties() const = 0;
  // Commands the tools start: properties of the active object, its text editor, the command search, and
  // following a link target written in an object's text.
  virtual void ShowProperties() = 0;
  virtual void EditText() = 0;
  virtual void OpenCommandSearch() = 0;
  virtual void FollowLinkTarget(const std::string& target) = 0;

  // The view side.
  virtual TDrawContext& View() = 0;
  virtual TSize CanvasSize() const = 0;
  virtual void InvalidateCanvas() = 0;
  // Only these canvas pixels changed; a whole invalidation since the last paint still repaints everything.
  virtual void InvalidateCanvasRect(const TRect& pixels) = 0;
  // Repaints now when the canvas is dirty, so that the hit bitmap shows what is on screen.
  virtual void RepaintIfDirty() = 0;
  virtual const THitCanvas& HitBitmap() const = 0;
  virtual TPoint ScrollPosition() const = 0;
  virtual void SetScrollPosition(TPoint position) = 0;
  virtual double ZoomFactor() const = 0;
  // Sets the zoom (the view scale follows), shows its text in the zoom box and updates the scroll ranges.
  virtual void ApplyZoom(double factor) = 0;
  // The selection box, in canvas pixels with both corners inclusive; drawn over the picture while open.
  virtual void ShowSelectionBand(const TRect& band) = 0;
  virtual void HideSelectionBand() = 0;

  // Feedback.
  virtual void SetStatusText(TCanvasStatusPanel panel, const QString& text) = 0;
  virtual void SetCanvasHint(const QString& hint) = 0;
  virtual void SetCanvasCursor(TCanvasCursor cursor) = 0;
  // The canvas pop-up menu is withheld while a right click adds to the line being drawn and in zoom mode.
  virtual void SetCanvasMenuEnabled(bool enabled) = 0;
  // The mode's command is checked (draw mode is checked by its draw command).
  virtual void MouseModeChanged(TMouseMode mode) = 0;

protected:
  ~ICanvasToolHost() = default;
};

} // namespace vt
