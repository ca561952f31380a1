/*
 * Shows the graph of an expression and redraws it when the range or the panel's size changes.
 * DoPlot draws into an off-screen image through DrawGraph and hands it to the panel, which only
 * paints the finished picture. DrawGraph also stores the outcome that ShowCoordinates needs to
 * turn a mouse position into a hint. CopiedGraph runs the same drawing again on vector and bitmap
 * canvases instead of reusing the screen image.
 */
#include "expr/windows/ExpressionPlotForm.h"

#include "expr/widgets/ValueEdits.h"
#include "export/VectorOutput.h"
#include "foundation/MemStream.h"
#include "imaging/LinearBitmap.h"
#include "platform/BitmapCanvas.h"
#include "platform/ClipboardFormats.h"
#include "platform/PixelBuffer.h"
#include "platform/QtColor.h"
#include "services/UiText.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QToolTip>

namespace vt {
namespace {

// Far beyond the range of a double (about 1.8e308), so it needs a long double with a wider
// exponent.
constexpr long double RangeLimit = 1.1e1000L;

// The view only points into the image's memory. The image must outlive it and must have 32 bits
// per pixel, as Format_RGB32 does.
TPixelBufferView ViewOf(QImage& image)
{
  TPixelBufferView view;
  view.Bits = image.bits();
  view.Width = image.width();
  view.Height = image.height();
  view.BitsPerPixel = 32;
  view.Stride = static_cast<int32_t>(image.bytesPerLine());
  return view;
}

TFloatEdit* RangeBox(long double value, QWidget* parent)
{
  auto* box = new TFloatEdit(parent);
  box->SetFormatString(QStringLiteral("0.########"));
  box->SetMin(-RangeLimit);
  box->SetMax(RangeLimit);
  box->SetValue(value);
  return box;
}

QByteArray ToByteArray(const std::vector<uint8_t>& bytes)
{
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace

TPlotPanel::TPlotPanel(QWidget* parent) : QWidget(parent)
{
  // Without tracking, Qt sends move events only while a mouse button is held, and the coordinates
  // would not follow the pointer.
  setMouseTracking(true);
  // Tells Qt not to clear the background first, so paintEvent must cover every pixel; its opening
  // fillRect does that.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize TPlotPanel::AreaSize() const
{
  // Clamped at 0, so a panel smaller than its two borders gives an empty size rather than a
  // negative one.
  return {std::max(0, width() - 2 * PlotPanelBorder), std::max(0, height() - 2 * PlotPanelBorder)};
}

void TPlotPanel::SetPicture(QImage picture)
{
  picture_ = std::move(picture);
  // Only schedules a repaint; paintEvent draws the stored picture later.
  update();
}

void TPlotPanel::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  const QPalette& colors = palette();
  // A sunken border of two pixels around the graph.
  painter.fillRect(rect(), colors.color(QPalette::Button));
  painter.setPen(colors.color(QPalette::Dark));
  painter.drawLine(0, 0, width() - 1, 0);
  painter.drawLine(0, 0, 0, height() - 1);
  painter.setPen(colors.color(QPalette::Light));
  painter.drawLine(0, height() - 1, width() - 1, height() - 1);
  painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
  // The picture is null when the drawing area was empty, and then only the frame is painted.
  if (!picture_.isNull()) painter.drawImage(PlotPanelBorder, PlotPanelBorder, picture_);
}

void TPlotPanel::resizeEvent(QResizeEvent*)
{
  Q_EMIT Resized();
}

void TPlotPanel::mouseMoveEvent(QMouseEvent* event)
{
  Q_EMIT MouseMoved(event->position().toPoint());
}

TExpressionPlotForm::TExpressionPlotForm(std::string expression, TSymbolTable& table, TTemporaryBinding& variable,
                                         long double min, long double max, QWidget* owner)
    : TStyleForm(owner), expression_(std::move(expression)), table_(table), variable_(variable)
{
  setObjectName(QStringLiteral("ExpressionPlotForm"));
  // Has to read the member expression_, because the parameter of the constructor has already been
  // moved from.
  setWindowTitle(UiText("Plot of") + " " + ToQString(expression_));
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  setFont(font);
  setMinimumSize(112, 126);

  minEdit_ = RangeBox(min, this);
  minEdit_->setObjectName(QStringLiteral("MinEdit"));
  maxEdit_ = RangeBox(max, this);
  maxEdit_->setObjectName(QStringLiteral("MaxEdit"));
  auto* copyButton = new QPushButton(UiText("&Copy"), this);
  copyButton->setObjectName(QStringLiteral("CopyButton"));
  auto* closeButton = new QPushButton(UiText("Close"), this);
  closeButton->setObjectName(QStringLiteral("CloseButton"));
  panel_ = new TPlotPanel(this);
  panel_->setObjectName(QStringLiteral("PlotPanel"));

  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel(UiText("Range:"), this));
  controls->addWidget(new QLabel(UiText("Min="), this));
  controls->addWidget(minEdit_, 1);
  controls->addWidget(new QLabel(UiText("Max="), this));
  controls->addWidget(maxEdit_, 1);
  controls->addWidget(copyButton);
  controls->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(panel_, 1);
  resize(480, 360);

  // Connected after the boxes have received their starting values, so filling them does not plot.
  // The first drawing comes from the panel's resize event when the window is laid out.
  connect(minEdit_, &TValueEdit::OnChangeValue, this, &TExpressionPlotForm::DoPlot);
  connect(maxEdit_, &TValueEdit::OnChangeValue, this, &TExpressionPlotForm::DoPlot);
  connect(panel_, &TPlotPanel::Resized, this, &TExpressionPlotForm::DoPlot);
  connect(panel_, &TPlotPanel::MouseMoved, this, &TExpressionPlotForm::ShowCoordinates);
  // The clipboard takes ownership of the object that CopiedGraph returns.
  connect(copyButton, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setMimeData(CopiedGraph()); });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  // Escape closes with the same result as the button.
  connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QDialog::accept);
}

long double TExpressionPlotForm::RangeMin() const
{
  return minEdit_->Value();
}

long double TExpressionPlotForm::RangeMax() const
{
  return maxEdit_->Value();
}

void TExpressionPlotForm::DrawGraph(TCanvas& canvas, const TRect& area)
{
  TFont font = canvas.Font();
  font.Name = "Arial";
  font.Height = -12;
  canvas.SetFont(font);
  // Reads the range from the boxes at the moment of drawing, and replaces outcome_ each time, also
  // when called for a copy.
  outcome_ = DrawPlotGraph(canvas, area, {expression_, table_, variable_, RangeMin(), RangeMax()});
}

void TExpressionPlotForm::DoPlot()
{
  const QSize size = panel_->AreaSize();
  // Cleared before anything can return, so that the mouse hint does not use the outcome of an
  // earlier graph when none is drawn now.
  outcome_ = {};
  if (size.isEmpty()) {
    panel_->SetPicture({});
    return;
  }
  QImage picture(size, QImage::Format_RGB32);
  // A new QImage has undefined contents. The fill also provides the plain background that is shown
  // when the range cannot be plotted.
  picture.fill(palette().color(QPalette::Button));
  // Text that is not yet a valid number, or Min not below Max, leaves the panel without a graph: 5
  // to 5 draws nothing.
  if (minEdit_->TextValid() && maxEdit_->TextValid() && RangeMin() < RangeMax()) {
    // The canvas paints straight into the picture's memory, so it must be gone before the picture
    // is moved to the panel. The end of this block sees to that.
    const std::unique_ptr<TCanvas> canvas = CreateBitmapCanvas(ViewOf(picture));
    DrawGraph(*canvas, {0, 0, size.width(), size.height()});
    if (!outcome_.Note.empty()) {
      // The note is written last, over the graph, with a default font in place of the one
      // DrawGraph selected.
      canvas->SetFont({});
      canvas->TextOut(outcome_.PlotRect.Left + 4, outcome_.PlotRect.Top + 4, outcome_.Note);
    }
  }
  panel_->SetPicture(std::move(picture));
}

void TExpressionPlotForm::ShowCoordinates(QPoint position)
{
  const QString hint =
    ToQString(PlotCoordinateText({position.x(), position.y()}, outcome_, RangeMin(), RangeMax()));
  // The tool tip is stored for normal hovering, while showText below updates it at once as the
  // mouse moves.
  panel_->setToolTip(hint);
  if (hint.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(panel_->mapToGlobal(position), hint, panel_);
}

// The caller owns the returned object.
QMimeData* TExpressionPlotForm::CopiedGraph()
{
  const QSize size = panel_->AreaSize();
  const TSize pixels{size.width(), size.height()};
  const TColor background = ToTColor(palette().color(QPalette::Button));
  // One drawing routine serves all three formats. It fills the background itself, because these
  // canvases do not start with the panel's colour as the image in DoPlot does.
  const TVectorDrawing draw = [&](TCanvas& canvas) {
    canvas.SetBrush(TBrush::SolidBrush(background));
    canvas.FillRect({0, 0, pixels.Width, pixels.Height});
    DrawGraph(canvas, {0, 0, pixels.Width, pixels.Height});
  };
  auto* data = new QMimeData;
  // The page size is given in pixels and in millimetres at 96 pixels per inch: 480 pixels are 480
  // * 25.4 / 96 = 127 mm.
  const TVectorPage page{pixels, 96, pixels.Width * 25.4 / 96, pixels.Height * 25.4 / 96,
                         windowTitle().toStdString()};
  data->setData(ToQString(EmfMimeType), ToByteArray(PaintVectorPicture(TVectorFormat::Emf, page, draw)));
  data->setData(ToQString(SvgMimeType), ToByteArray(PaintVectorPicture(TVectorFormat::Svg, page, draw)));
  // An empty panel has no pixels to encode, so the PNG is left out then.
  if (!size.isEmpty()) {
    TLinearBitmap picture(pixels.Width, pf24bit, pixels.Height);
    TPixelBufferView view;
    view.Bits = picture.Data();
    view.Width = pixels.Width;
    view.Height = pixels.Height;
    view.BitsPerPixel = 24;
    // The stride comes from the bitmap, since its rows may be longer than width times 3 bytes.
    view.Stride = picture.BytesPerLine();
    // The temporary canvas is destroyed at the end of this statement, before the bitmap is saved.
    draw(*CreateBitmapCanvas(view));
    TMemStream png;
    picture.SaveToStream(png, "png");
    QByteArray bytes(static_cast<qsizetype>(png.GetSize()), '\0');
    // Saving leaves the stream at its end, so it must be rewound before reading.
    png.Seek(0);
    png.Read(bytes.data(), bytes.size());
    data->setData(ToQString(PngMimeType), bytes);
  }
  return data;
}

} // namespace vt
