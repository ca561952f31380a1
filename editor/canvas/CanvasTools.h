// The canvas tools: everything the mouse, the wheel and the keyboard do on the canvas, apart from any
// widget. The four mouse modes form a small state machine: edit is the resting state; zoom and move canvas
// stay until another mode is chosen; draw lasts for one object and falls back to edit at the press that
// creates it; the middle button and the space bar switch to move canvas for as long as they are held.
//
// Within edit mode a press starts one of: a selection box, a drag of the selection (handle 0), a drag of
// one handle (resize, line ends, curve points), or nothing (Shift-click, right click). A drag moves by
// what the objects really moved after snapping, so snapped objects jump from grid point to grid point
// while the mouse moves freely; it ends at the left button's release with one undo step.
//
// The handlers are split by concern: CanvasTools.cpp (modes, dispatch, double click),
// CanvasToolsSelection.cpp (hit tests, clicks, the selection box), CanvasToolsDrag.cpp (moving, resizing,
// Ctrl-duplicates, gluing), CanvasToolsDrawing.cpp (new objects, curve points, chained connectors),
// CanvasToolsView.cpp (zoom, scrolling, the wheel), CanvasToolsKeys.cpp and CanvasToolsStatus.cpp
// (status texts, hints and cursors).
#pragma once

#include "editor/canvas/CanvasToolsEvents.h"
#include "editor/canvas/CanvasToolsHost.h"

#include <memory>
#include <optional>

namespace vt {

class TBaseObject;

class TCanvasTools {
public:
  // The largest and smallest zoom the zoom clicks reach.
  static constexpr double MaxClickZoom = 16;
  static constexpr double MinClickZoom = 1.0 / 16;

  explicit TCanvasTools(ICanvasToolHost& host);

  TMouseMode MouseMode() const { return mode_; }
  void SetMouseMode(TMouseMode mode);
  // Draw mode for one object of prototype's class (made with its CreateFrom). Connector classes show the
  // link points of the active layer while they are placed.
  void ChooseDrawClass(std::shared_ptr<const TBaseObject> prototype);
  const TBaseObject* DrawClass() const { return drawClass_.get(); }

  void MousePress(const TCanvasMouseEvent& event);
  void MouseMove(const TCanvasMouseEvent& event);
  void MouseRelease(const TCanvasMouseEvent& event);
  void DoubleClick();
  // The wheel over the canvas: Ctrl zooms about the mouse, otherwise the canvas scrolls vertically.
  void Wheel(int delta, uint8_t modifiers);
  // True when the key was one of the canvas's.
  bool KeyPress(const TCanvasKeyEvent& event);
  bool KeyRelease(const TCanvasKeyEvent& event);
  // Doubles (in) or halves the zoom within 1/16 and 16 and scrolls so that the document point at lies in
  // the middle of the canvas.
  void ZoomAt(bool in, TPoint at);

  // A button is held for a drag, a selection box or panning.
  bool DragInProgress() const { return dragOrigin_.has_value() || bandAnchor_.has_value(); }
  bool ShowLinkPoints() const { return showLinkPoints_; }
  TPoint MousePos() const { return mousePos_; }
  // A recorded undo step has taken in what moved so far.
  void ChangeRecorded() { moved_ = false; }

private:
  struct THit {
    TBaseObject* Object = nullptr;
    int Handle = 0;
  };

  // CanvasToolsSelection.cpp
  THit HitAt(TPoint pixel) const;
  void EditPress(const TCanvasMouseEvent& event);
  void ClickObject(const TCanvasMouseEvent& event, const THit& hit);
  void UpdateSelectionBand(TPoint corner);
  void SelectInBand(bool extend);
  void EditRelease(const TCanvasMouseEvent& event);

  // CanvasToolsDrag.cpp
  void DragStep(const TCanvasMouseEvent& event);
  // True when the dragged end is glued to a link point near the mouse; applied is what the end moved, changed
  // whether it was glued elsewhere or not at all before.
  bool TryGlue(const TCanvasMouseEvent& event, TPoint& applied, bool& changed);
  void DuplicateSelection();
  // Moves the drag's origin on by what was applied; damage, when given, is all the step changed on screen.
  void Advance(TPoint applied, const TRect* damage = nullptr);

  // CanvasToolsDrawing.cpp
  void DrawPress(const TCanvasMouseEvent& event);
  void AddToDraggedLine(const TCanvasMouseEvent& event);
  void ContinueConnector(const TCanvasMouseEvent& event);

  // CanvasToolsView.cpp
  void PanTo(TPoint pixel);

  // CanvasToolsStatus.cpp
  void Hover(const TCanvasMouseEvent& event);
  void ShowPosition(TPoint position);
  void ShowDraggedSize();

  // CanvasToolsKeys.cpp
  void MoveSelectionByKey(int dx, int dy, bool finePixel);
  void GoToPage(int index);

  TPoint Grid(bool free) const;
  bool IsDrawClassConnector() const;

  ICanvasToolHost& host_;
  TMouseMode mode_ = mmEdit;
  TMouseMode savedMode_ = mmEdit;
  std::shared_ptr<const TBaseObject> drawClass_;
  TPoint mousePos_;
  std::optional<TPoint> dragOrigin_;  // the document point the drag is measured from
  std::optional<TPoint> bandAnchor_;  // the selection box's first corner, or where panning started
  TPoint bandCorner_;
  int dragHandle_ = 0;
  bool moved_ = false;
  bool showLinkPoints_ = false;
  int64_t lastAddPointTime_ = -1000;
  bool spaceHeld_ = false;
};

} // namespace vt
