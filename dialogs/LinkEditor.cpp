/*
 * Edits a copy of an object's link points in a list, next to a small drawing that marks the
 * selected one. A change goes into points_ first and then through RefreshList, which rebuilds the
 * rows from it and redraws the sample, so the list is only a view. Clicks and drags on the sample
 * come back through a callback to PlaceSelectedPoint. Rows and point indices are the same numbers,
 * and SelectedIndex decides whether a row counts as selected.
 */
#include "dialogs/LinkEditor.h"

#include "expr/widgets/ValuePrompts.h"
#include "model/BaseObject.h"
#include "model/DrawContext.h"
#include "objects/TextLayout.h"
#include "platform/BitmapCanvas.h"
#include "services/UiText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace vt {

namespace {

// Scaling uses these sizes less 3, so going from coordinate 0 to 1 takes 58 pixels across and 52
// down.
constexpr int SampleWidth = 61;
constexpr int SampleHeight = 55;

// The point (0.5, 1) reads "0.5000  1.0000", with a decimal dot in every locale.
QString PointText(const TFloatPoint& point)
{
  return QStringLiteral("%1  %2").arg(double(point.X), 0, 'f', 4).arg(double(point.Y), 0, 'f', 4);
}

} // namespace

// The sample panel: shows the picture the form draws for it and reports left-button presses and drags.
class TLinkSample : public QWidget {
public:
  TLinkSample(std::function<void(const QPoint&)> place, QWidget* parent) : QWidget(parent), place_(std::move(place))
  {
    setObjectName(QStringLiteral("SampleFrame"));
    setFixedSize(SampleWidth, SampleHeight);
  }

  QImage Image;

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.drawImage(0, 0, Image);
  }
  void mousePressEvent(QMouseEvent* event) override
  {
    if (event->button() == Qt::LeftButton) place_(event->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override
  {
    // Move events report the held buttons in buttons(), while button() names none. Qt keeps
    // sending them here during a drag beyond the panel's edge, so positions can be negative or too
    // large, and PlaceSelectedPoint clamps them.
    if (event->buttons() & Qt::LeftButton) place_(event->position().toPoint());
  }

private:
  std::function<void(const QPoint&)> place_;
};

namespace {

// The frame, the object stretched onto the inner area when it can be, and the selected point.
QImage DrawSample(const QPalette& palette, TBaseObject* object, const TFloatPoint* selected)
{
  const int w = SampleWidth, h = SampleHeight;
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(palette.color(QPalette::Button));
  {
    // The block ends this painter before the canvas below writes into the same pixels.
    QPainter painter(&image);
    painter.setPen(palette.color(QPalette::Dark));
    // With a one-pixel pen drawRect covers one pixel more than the size given, so the outline runs
    // from pixel 1 to 59 across and from 1 to 53 down.
    painter.drawRect(1, 1, w - 3, h - 3);
  }
  if (object && object->ObjectWidth() > 1 && object->ObjectHeight() > 1) {
    const TFont font{.Name = "Arial", .Height = FontHeightOfPoints(10)};
    TDrawContext context;
    // An object 117 units wide with its left edge at 100 gets the scale 58 / 116 = 0.5 and the
    // origin lrint(1 - 50) - 1 = -50, which cancels the scaled left edge.
    context.ScaleX = (w - 3) / double(object->ObjectWidth() - 1);
    context.ScaleY = (h - 3) / double(object->ObjectHeight() - 1);
    // Drawn into the frame's rectangle, whose top-left pixel the canvas has as (0, 0): an object too small
    // for the scale to shrink it, or one that draws beyond its rectangle, stays inside the frame.
    context.OriginX = static_cast<int32_t>(std::lrint(1 - object->Bounds.Left * context.ScaleX)) - 1;
    context.OriginY = static_cast<int32_t>(std::lrint(1 - object->Bounds.Top * context.ScaleY)) - 1;
    context.Mode = rmOtherLayers;
    // The context holds a pointer to the font, which therefore has to live until Draw has
    // returned.
    context.DefaultFont = &font;
    const int32_t stride = static_cast<int32_t>(image.bytesPerLine());
    // Starts one row down and one four-byte pixel in, at image pixel (1, 1), and measures 59 x 53
    // pixels, the same rectangle as the outline. The stride stays that of the whole image, so each
    // row begins at the right place.
    const TPixelBufferView view{image.bits() + stride + 4, w - 2, h - 2, 32, stride};
    const std::unique_ptr<TCanvas> canvas = CreateBitmapCanvas(view);
    object->Draw(*canvas, context, 0);
  }
  if (selected) {
    QPainter painter(&image);
    // This is the square's left edge, and its centre lies one pixel further. An X of 0.5 gives 29,
    // so the square covers pixels 29 to 31 around the panel's middle column, 30.
    // PlaceSelectedPoint does the reverse.
    const int x = static_cast<int>(std::lrint(selected->X * (w - 3)));
    const int y = static_cast<int>(std::lrint(selected->Y * (h - 3)));
    painter.fillRect(x, y, 3, 3, Qt::red);
  }
  return image;
}

} // namespace

TLinkEditorForm::TLinkEditorForm(const TLinkPoints& points, TBaseObject* sample, QWidget* owner)
    : TStyleForm(owner), points_(points)
{
  setObjectName(QStringLiteral("LinkEditorForm"));
  setWindowTitle(UiText("Link point editor"));

  listBox_ = new QListWidget(this);
  listBox_->setObjectName(QStringLiteral("ListBox"));
  QFont listFont(QStringLiteral("Courier New"));
  listFont.setPixelSize(13);
  listBox_->setFont(listFont);
  listBox_->setMinimumWidth(150);
  listBox_->installEventFilter(this);

  const auto button = [this](const char* name, const QString& caption) {
    auto* pushButton = new QPushButton(caption, this);
    pushButton->setObjectName(QString::fromLatin1(name));
    // Keeps OK as the button that Enter presses, even while one of these has the focus.
    pushButton->setAutoDefault(false);
    return pushButton;
  };
  addButton_ = button("AddButton", UiText("&Add"));
  editButton_ = button("EditButton", UiText("&Edit"));
  moveUpButton_ = button("MoveUpButton", QStringLiteral("\u25B2"));
  moveDownButton_ = button("MoveDownButton", QStringLiteral("\u25BC"));
  deleteButton_ = button("DeleteButton", UiText("&Delete"));

  sample_ = new TLinkSample([this](const QPoint& pixel) { PlaceSelectedPoint(pixel); }, this);
  sampleObject_ = sample;

  // The sample with its corners' coordinates above and below it, as wide as the sample.
  auto* sampleBox = new QWidget(this);
  auto* sampleGrid = new QGridLayout(sampleBox);
  sampleGrid->setContentsMargins(0, 0, 0, 0);
  sampleGrid->setSpacing(0);
  for (const auto& [text, row, column] : {std::tuple{"0  0", 0, 0}, {"1  0", 0, 1}, {"0  1", 2, 0}, {"1  1", 2, 1}}) {
    const Qt::Alignment side = column ? Qt::AlignRight : Qt::AlignLeft;
    sampleGrid->addWidget(new QLabel(QString::fromLatin1(text), sampleBox), row, column, side);
  }
  sample_->setParent(sampleBox);
  sampleGrid->addWidget(sample_, 1, 0, 1, 2);
  sampleBox->setFixedWidth(SampleWidth);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(addButton_);
  buttons->addWidget(editButton_);
  auto* moves = new QHBoxLayout;
  moves->addWidget(moveUpButton_);
  moves->addWidget(moveDownButton_);
  buttons->addLayout(moves);
  buttons->addWidget(deleteButton_);
  buttons->addSpacing(8);
  buttons->addWidget(sampleBox, 0, Qt::AlignHCenter);
  buttons->addStretch();

  auto* body = new QHBoxLayout;
  body->addWidget(listBox_, 1);
  body->addLayout(buttons);

  auto* ok = new QPushButton(UiText("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(UiText("Cancel"), this);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  cancel->setAutoDefault(false);
  auto* closing = new QHBoxLayout;
  closing->addStretch();
  closing->addWidget(ok);
  closing->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addLayout(closing);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(addButton_, &QPushButton::clicked, this, Guarded(this, [this] { AddButtonClick(); }));
  connect(editButton_, &QPushButton::clicked, this, Guarded(this, [this] { EditButtonClick(); }));
  connect(listBox_, &QListWidget::itemDoubleClicked, this, Guarded(this, [this] { EditButtonClick(); }));
  connect(deleteButton_, &QPushButton::clicked, this, [this] { DeleteButtonClick(); });
  connect(moveUpButton_, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(moveDownButton_, &QPushButton::clicked, this, [this] { MoveSelected(1); });
  connect(listBox_, &QListWidget::currentRowChanged, this, [this] { RepaintSample(); });

  // Needs the list and the sample, so it comes last. As nothing is selected yet, it selects the
  // last point.
  RefreshList();
}

QWidget* TLinkEditorForm::SampleFrame() const { return sample_; }

QImage TLinkEditorForm::SampleImage() const { return sample_->Image; }

// A list can have a current row that is not selected, which gives -1 here. The range test runs
// first, so currentItem is not used without a row, and it also rejects a row that points_ no
// longer has just after a deletion.
int TLinkEditorForm::SelectedIndex() const
{
  const int row = listBox_->currentRow();
  return row >= 0 && row < static_cast<int>(points_.size()) && listBox_->currentItem()->isSelected() ? row : -1;
}

void TLinkEditorForm::RefreshList()
{
  // Read before clear() loses the selection.
  const int selected = SelectedIndex();
  const int last = static_cast<int>(points_.size()) - 1;
  // Otherwise clear() and setCurrentRow would each redraw the sample through currentRowChanged
  // while the list is being rebuilt.
  const QSignalBlocker blocker(listBox_);
  listBox_->clear();
  for (const TFloatPoint& point : points_) listBox_->addItem(PointText(point));
  // After deleting row 1 of four points, row 1 stays selected and shows the point that followed.
  // After deleting row 3, the old row is out of range, so the new last row, 2, is selected.
  if (last >= 0) listBox_->setCurrentRow(selected < 0 ? last : std::min(selected, last));
  RepaintSample();
}

void TLinkEditorForm::RepaintSample()
{
  const int selected = SelectedIndex();
  sample_->Image = DrawSample(palette(), sampleObject_, selected >= 0 ? &points_[selected] : nullptr);
  sample_->update();
}

// Serves both editing and adding: with a selection it replaces that point, without one it starts
// from the middle and appends. points_ is touched only after both prompts have succeeded.
void TLinkEditorForm::EditButtonClick()
{
  const int selected = SelectedIndex();
  TFloatPoint point = selected >= 0 ? points_[selected] : TFloatPoint{0.5, 0.5};
  long double x = point.X, y = point.Y;
  const QString caption = UiText("Edit link point");
  if (!AskFloat(caption, UiText("Horizontal (0-1):"), x, 0, 120, 1, 0)) return;
  if (!AskFloat(caption, UiText("Vertical (0-1):"), y, 0, 120, 1, 0)) return;
  point = {double(x), double(y)};
  if (selected >= 0) {
    points_[selected] = point;
  } else {
    points_.push_back(point);
  }
  RefreshList();
}

void TLinkEditorForm::AddButtonClick()
{
  // Clearing the current row makes EditButtonClick append, and RefreshList then selects the new
  // point. If a prompt is cancelled, nothing stays selected.
  listBox_->setCurrentRow(-1);
  EditButtonClick();
}

void TLinkEditorForm::DeleteButtonClick()
{
  const int selected = SelectedIndex();
  if (selected < 0) return;
  points_.erase(points_.begin() + selected);
  RefreshList();
}

// Swaps the selected point with its neighbour, above for -1 and below for 1. At either end of the
// list nothing happens.
void TLinkEditorForm::MoveSelected(int step)
{
  const int selected = SelectedIndex();
  const int other = selected + step;
  if (selected < 0 || other < 0 || other >= static_cast<int>(points_.size())) return;
  std::swap(points_[selected], points_[other]);
  // RefreshList keeps the index it finds, so the selection has to move first in order to follow
  // the point.
  listBox_->setCurrentRow(other);
  RefreshList();
}

void TLinkEditorForm::PlaceSelectedPoint(const QPoint& pixel)
{
  const int selected = SelectedIndex();
  if (selected < 0) return;
  // Across, pixel 1 gives 0, pixel 30 gives 29 / 58 = 0.5 and pixel 59 gives 1. Positions outside
  // the outline land on its nearest edge.
  const auto relative = [](int at, int size) { return std::clamp((at - 1) / double(size - 3), 0.0, 1.0); };
  points_[selected] = {relative(pixel.x(), SampleWidth), relative(pixel.y(), SampleHeight)};
  RefreshList();
}

bool TLinkEditorForm::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == listBox_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // Does the same as the Delete button, and returning true keeps the key from reaching the list.
    DeleteButtonClick();
    return true;
  }
  return TStyleForm::eventFilter(watched, event);
}

bool EditLinkPoints(TLinkPoints& points, TBaseObject* sample)
{
  TLinkEditorForm form(points, sample);
  if (form.exec() != QDialog::Accepted) return false;
  points = form.LinkPoints();
  return true;
}

} // namespace vt
