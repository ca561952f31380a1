// The template palette at the right of the main window: a scroll box ("TemplateScrollBox") over a frame
// ("TemplateFrame") that is exactly as large as the sheet at half the screen scale, so that the scroll bars
// cover the whole sheet. The frame paints only what a paint event exposes, which the scroll box limits to
// what is visible: a palette claiming an enormous height costs a tall but empty widget, never a picture of
// that size (the sheet's size is clamped first, TTemplateSheet::ShownSize).
//
// The mouse: a press on a template makes it the active template (a press elsewhere clears it), the right
// button opens the palette menu, any other button shows the template's name and starts a drag once the
// mouse has moved 4 pixels; a double click asks for the template's properties instead. Moving over the
// sheet with no button held shows the name of the template under the mouse, or the scroll box's hint.
//
// A drag carries the private type TemplateMimeType; the canvas accepts it only from this frame
// (TemplateDrop.h) and inserts a copy of the active template, which the panel hands out only while it is
// still in the sheet.
#pragma once

#include "model/DrawContext.h"

#include <QScrollArea>

namespace vt {

class TBaseObject;
class TTemplateFrame;
class TTemplateSheet;

inline constexpr const char* TemplateMimeType = "application/x-vantrel-template";

class TTemplatePanel : public QScrollArea {
  Q_OBJECT
public:
  // The mouse must travel this far, in pixels in either direction, before a press becomes a drag.
  static constexpr int DragThreshold = 4;

  TTemplatePanel(TTemplateSheet& sheet, QWidget* parent);

  TTemplateSheet& Sheet() { return sheet_; }
  QWidget* Frame() const;
  // Pixels per document unit of the screen at 100 %; the palette is shown at half of it, in output mode,
  // with font as the default text font (it must outlive the panel).
  void SetView(double screenScale, const TFont* font);
  const TDrawContext& PaletteContext() const { return context_; }

  // The sheet changed: the frame takes the sheet's size and repaints.
  void InvalidatePalette();

  // The template under the last press in the palette, when it is still in the sheet; none otherwise.
  TBaseObject* ActiveTemplate() const;
  void SetActiveTemplate(TBaseObject* templ);
  // The topmost template at a frame pixel (2 pixels of tolerance), or none.
  TBaseObject* TemplateAt(const QPoint& pixel) const;

Q_SIGNALS:
  void ActiveTemplateChanged();
  // Status panel 0 shows this text.
  void HintChanged(const QString& text);
  // The right button was pressed at this screen position.
  void MenuRequested(const QPoint& globalPosition);
  void PropertiesRequested();
  // A button was released over the palette: the keys go back to the window.
  void Released();

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  friend class TTemplateFrame;
  void Press(QMouseEvent& event, TBaseObject* hit);
  void Hover(const QPoint& pixel);
  void StartDrag(const QPoint& pressPixel);

  TTemplateSheet& sheet_;
  TTemplateFrame* frame_;
  TDrawContext context_;
  TBaseObject* activeTemplate_ = nullptr;
};

} // namespace vt
