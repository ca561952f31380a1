// TExpressionPlotForm, the window of plot(expression, x): the graph over the range typed into the Min and
// Max boxes, the coordinates under the mouse as the panel's hint, and "&Copy", which puts the graph on the
// clipboard as an enhanced metafile, as SVG and as a picture.
//
// The window is opened from inside an evaluation (the one that called plot) and evaluates the expression
// again for every redraw; TPlotFunction gives it the variable's binding and detaches its evaluations, so
// that each redraw and each edit of a box has a work allowance of its own.
#pragma once

#include "expr/windows/PlotGraph.h"
#include "services/StyleForm.h"

#include <QImage>
#include <QWidget>

#include <string>

class QMimeData;

namespace vt {

class TFloatEdit;
class TSymbolTable;
class TTemporaryBinding;

// The double-buffered panel the graph is drawn on, inside a border of PlotPanelBorder pixels.
class TPlotPanel : public QWidget {
  Q_OBJECT
public:
  explicit TPlotPanel(QWidget* parent);
  // The drawing area: the panel without its border.
  QSize AreaSize() const;
  void SetPicture(QImage picture);
  const QImage& Picture() const { return picture_; }

Q_SIGNALS:
  void Resized();
  void MouseMoved(QPoint position);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  QImage picture_;
};

class TExpressionPlotForm : public TStyleForm {
  Q_OBJECT
public:
  TExpressionPlotForm(std::string expression, TSymbolTable& table, TTemporaryBinding& variable, long double min,
                      long double max, QWidget* owner = nullptr);

  long double RangeMin() const;
  long double RangeMax() const;
  TFloatEdit& MinEdit() const { return *minEdit_; }
  TFloatEdit& MaxEdit() const { return *maxEdit_; }
  TPlotPanel& PlotPanel() const { return *panel_; }
  const TPlotOutcome& Outcome() const { return outcome_; }

  // Redraws the graph into the panel (on a change of either box and on resizing the panel).
  void DoPlot();
  // What "&Copy" puts on the clipboard.
  QMimeData* CopiedGraph();

private:
  void DrawGraph(TCanvas& canvas, const TRect& area);
  void ShowCoordinates(QPoint position);

  const std::string expression_;
  TSymbolTable& table_;
  TTemporaryBinding& variable_;
  TFloatEdit* minEdit_;
  TFloatEdit* maxEdit_;
  TPlotPanel* panel_;
  TPlotOutcome outcome_;
};

} // namespace vt
