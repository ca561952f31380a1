// The link point editor: the list of the places on an object where connector lines attach, each a point
// relative to the object's rectangle (0 the left or top edge, 1 the right or bottom edge). Points are
// added, edited as two numbers, deleted and reordered, and the selected one can be placed with the mouse
// on a small drawing of the object.
//
// The drawing (the sample) fills a 61 x 55 pixel panel inside a one-pixel frame: the object's rectangle is
// stretched onto the inner 58 x 52 pixels, and the selected point is a red 3 x 3 square centred on it. An
// object less than two document units wide or high is not drawn: it cannot be stretched onto the panel
// (the scale would divide by zero or turn the drawing over). Without an object (several objects are edited
// at once) the sample shows only the frame and the point.
#pragma once

#include "model/Geometry.h"
#include "services/StyleForm.h"

#include <QImage>

class QListWidget;
class QPushButton;

namespace vt {

class TBaseObject;
class TLinkSample;

class TLinkEditorForm : public TStyleForm {
  Q_OBJECT
public:
  // sample may be none; when given it is drawn (which may refresh what it caches of its drawing).
  TLinkEditorForm(const TLinkPoints& points, TBaseObject* sample, QWidget* owner = nullptr);

  const TLinkPoints& LinkPoints() const { return points_; }
  // The index of the selected point, or -1.
  int SelectedIndex() const;

  QListWidget* ListBox() const { return listBox_; }
  QPushButton* AddButton() const { return addButton_; }
  QPushButton* EditButton() const { return editButton_; }
  QPushButton* DeleteButton() const { return deleteButton_; }
  QPushButton* MoveUpButton() const { return moveUpButton_; }
  QPushButton* MoveDownButton() const { return moveDownButton_; }
  QWidget* SampleFrame() const;
  // What the sample shows.
  QImage SampleImage() const;

  // Places the selected point at a pixel of the sample, clamped to the object's rectangle.
  void PlaceSelectedPoint(const QPoint& pixel);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Shows the points; the selection stays at its index (limited to the last point), or goes to the last
  // point when there was none.
  void RefreshList();
  void RepaintSample();
  void EditButtonClick();
  void AddButtonClick();
  void DeleteButtonClick();
  void MoveSelected(int step);

  TLinkPoints points_;
  QListWidget* listBox_;
  QPushButton* addButton_;
  QPushButton* editButton_;
  QPushButton* deleteButton_;
  QPushButton* moveUpButton_;
  QPushButton* moveDownButton_;
  TLinkSample* sample_;
  TBaseObject* sampleObject_ = nullptr;
};

// Opens the editor on a copy of points; on OK the edited points replace them and the result is true.
bool EditLinkPoints(TLinkPoints& points, TBaseObject* sample);

} // namespace vt
