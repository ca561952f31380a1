// A canvas for the canvas tools without any window: a document with one A4 page, a view of one pixel per
// 100 document units, a hit bitmap painted by the editor's canvas painter, the real undo history, and a
// record of the feedback the tools give. Mouse input is given in canvas pixels and goes through the same
// event builder as the canvas widget's.
#pragma once

#include "editor/canvas/CanvasDamage.h"
#include "editor/canvas/CanvasPainter.h"
#include "editor/canvas/CanvasTools.h"
#include "editor/UndoHistory.h"
#include "foundation/MemStream.h"
#include "model/DiagramContainer.h"
#include "model/PropertyObject.h"
#include "platform/HitCanvas.h"
#include "render/FastBitmap.h"
#include "services/DesignerSetup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vt::test {

// A layer as a snapshot writes it.
inline std::vector<uint8_t> SavedBytes(TDiagramLayer& layer)
{
  TMemStream stream;
  layer.SaveToStream(stream);
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
  stream.Seek(0);
  stream.Read(bytes.data(), static_cast<int64_t>(bytes.size()));
  return bytes;
}

class TCanvasToolsTestHost : public ICanvasToolHost, public IUndoHost {
public:
  static constexpr int CanvasWidth = 400;
  static constexpr int CanvasHeight = 300;
  static constexpr double Scale = 0.01;     // pixels per document unit at 100 %
  static constexpr int32_t GridStep = 1000; // 10 pixels

  TCanvasToolsTestHost();

  TCanvasTools Tools{*this};
  TUndoCommands Undo{*this};
  TDiagramContainer Document;
  TDesignerSetup EditorOptions;
  TPropertyObject Defaults;
  TDrawContext ViewContext;
  int ActivePage = 0;
  int ActiveLayerIndex = 0;
  TBaseObject* Active = nullptr;
  int Modified = 0;
  TCanvasDamage Damage = TCanvasDamage::Whole();
  double Zoom = 1.0;
  TPoint Scroll{-10, -10};

  // Feedback.
  std::map<int, QString> StatusTexts;
  QString CanvasHint;
  TCanvasCursor Cursor = TCanvasCursor::Arrow;
  bool MenuEnabled = true;
  std::optional<TRect> Band;
  QString UndoText, RedoText;
  int EditTextCount = 0;
  int PropertiesCount = 0;
  std::vector<std::string> FollowedLinks;

  // Mouse input at canvas pixels; each event comes 200 ms after the previous one unless given a time.
  void Press(int x, int y, TCanvasButton button = cbLeft, uint8_t modifiers = 0);
  void MoveTo(int x, int y, uint8_t modifiers = 0);
  void Release(int x, int y, TCanvasButton button = cbLeft, uint8_t modifiers = 0);
  // Press, move in a few steps, release.
  void Drag(TPoint from, TPoint to, uint8_t modifiers = 0);
  void Key(int key, uint8_t modifiers = 0);
  void AdvanceClock(int64_t ms) { clock_ += ms; }

  TDiagramLayer& Layer() { return *ActiveLayer(); }
  const TFastBitmap& Picture() const { return picture_; }
  // Objects placed in page pixels: document units / 100, which the unzoomed view shows 10 pixels further
  // right and down (it starts scrolled 10 pixels before the page).
  TBaseObject& AddRectangle(TRect pixels);
  TBaseObject& AddConnector(TPoint from, TPoint to);
  TPoint PixelOf(TPoint document) const { return DocToDevice(ViewContext, document); }
  TPoint DocumentAt(int x, int y) const { return DocFromDevice(ViewContext, {x, y}); }
  // The active layer as a snapshot writes it.
  std::vector<uint8_t> LayerBytes();
  // The layer as set up becomes the first state of its history, as when it is made the active layer;
  // answers its bytes.
  std::vector<uint8_t> StartHistory();

  // ICanvasToolHost and IUndoHost
  TDiagramLayer* ActiveLayer() override;
  TBaseObject* ActiveObject() const override { return Active; }
  void SetActiveObject(TBaseObject* object) override;
  void RecordUndoStep(const QString& caption, bool refreshTree) override;
  void RefreshObjectTree() override {}
  int PageCount() const override { return Document.Count(); }
  int ActivePageIndex() const override { return ActivePage; }
  void SetActivePage(int index) override;
  const TDesignerSetup& Options() const override { return EditorOptions; }
  const TBaseObject& DefaultProperties() const override { return Defaults; }
  void ShowProperties() override { ++PropertiesCount; }
  void EditText() override { ++EditTextCount; }
  void OpenCommandSearch() override {}
  void FollowLinkTarget(const std::string& target) override { FollowedLinks.push_back(target); }
  TDrawContext& View() override { return ViewContext; }
  TSize CanvasSize() const override { return {CanvasWidth, CanvasHeight}; }
  void InvalidateCanvas() override { Damage.All(); }
  void InvalidateCanvasRect(const TRect& pixels) override;
  void RepaintIfDirty() override;
  const THitCanvas& HitBitmap() const override { return hit_; }
  TPoint ScrollPosition() const override { return Scroll; }
  void SetScrollPosition(TPoint position) override;
  double ZoomFactor() const override { return Zoom; }
  void ApplyZoom(double factor) override;
  void ShowSelectionBand(const TRect& band) override { Band = band; }
  void HideSelectionBand() override { Band.reset(); }
  void SetStatusText(TCanvasStatusPanel panel, const QString& text) override { StatusTexts[panel] = text; }
  void SetCanvasHint(const QString& hint) override { CanvasHint = hint; }
  void SetCanvasCursor(TCanvasCursor cursor) override { Cursor = cursor; }
  void SetCanvasMenuEnabled(bool enabled) override { MenuEnabled = enabled; }
  void MouseModeChanged(TMouseMode) override {}
  int UndoDepth() const override { return EditorOptions.UndoHistory; }
  int ModifiedCount() const override { return Modified; }
  void SetModifiedCount(int count) override { Modified = count; }
  void MarkUiStateDirty() override {}
  void SetUndoRedoTexts(const QString& undoText, const QString& redoText) override;
  bool DragInProgress() const override { return Tools.DragInProgress(); }

private:
  TBaseObject& Add(std::unique_ptr<TBaseObject> object, TRect pixels);

  TCanvasPointer pointer_;
  THitCanvas hit_{CanvasWidth, CanvasHeight};
  TFastBitmap picture_{CanvasWidth, CanvasHeight, 32, 0xFFFFFF};
  uint8_t held_ = 0;
  int64_t clock_ = 1000;
};

} // namespace vt::test
