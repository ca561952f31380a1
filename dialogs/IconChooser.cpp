/*
 * Shows the images of an icon or cursor file as a list with a preview, and gives back the row
 * picked. List rows and image indices are the same numbers, so the list has to keep the order of
 * the images. A change of row and a change of colour both end in ShowSelected, which redraws from
 * the current state. The form holds the images by reference, so they must outlive it.
 */
#include "dialogs/IconChooser.h"

#include "dialogs/LinearGraphic.h"
#include "dialogs/OkCancelButtons.h"
#include "foundation/TextFormat.h"
#include "imaging/ICOLoader.h"
#include "services/UiText.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace vt {

namespace {

// The preview shows icons enlarged by whole pixels, up to this size.
constexpr int PreviewSide = 128;

// An untranslated entry reads, for example, "Icon 32 x 32 8 bit".
QString EntryText(const TIconEntry& entry)
{
  const std::string kind = LookupString(entry.Cursor ? Translatable("Cursor") : Translatable("Icon"));
  return QString::fromStdString(FormatText(LookupString("%s %d x %d %d bit"),
                                           {kind, std::to_string(entry.Width), std::to_string(entry.Height),
                                            std::to_string(entry.BitCount)}));
}

} // namespace

TIconChooserForm::TIconChooserForm(const TIconImages& images, uint32_t transparent, QWidget* owner)
    : TStyleForm(owner), images_(images), transparent_(transparent)
{
  setObjectName(QStringLiteral("IconChooserForm"));
  setWindowTitle(UiText("Select icon to import from file"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("IconListBox"));
  for (int i = 0; i < images.Count(); ++i) list_->addItem(EntryText(images.Entry(i)));
  preview_ = new QLabel(this);
  preview_->setObjectName(QStringLiteral("PreviewImage"));
  preview_->setFixedSize(PreviewSide + 8, PreviewSide + 8);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);
  color_ = new QPushButton(UiText("Transparent color"), this);
  color_->setObjectName(QStringLiteral("TransparentColorButton"));
  // An auto-default button becomes the default while it has the focus, and Enter would then open
  // the colour dialog instead of confirming.
  color_->setAutoDefault(false);

  QDialogButtonBox* buttons = OkCancelButtons(*this);
  connect(list_, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(color_, &QPushButton::clicked, this, [this] {
    const QColor shown(RedOf(transparent_), GreenOf(transparent_), BlueOf(transparent_));
    const QColor chosen = QColorDialog::getColor(shown, this, color_->text());
    // An invalid colour means that the colour dialog was cancelled, and the old colour stays.
    if (chosen.isValid()) SetTransparentColor(MakeColor(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue())));
  });

  auto* side = new QVBoxLayout;
  side->addWidget(preview_);
  side->addWidget(color_);
  side->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(list_, 1);
  top->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(buttons);
  resize(420, 260);
  // Comes after the connections, so that the row change draws the first preview.
  list_->setCurrentRow(0);
  list_->setFocus();
}

int TIconChooserForm::SelectedIndex() const { return list_->currentRow(); }

void TIconChooserForm::SetTransparentColor(uint32_t color)
{
  transparent_ = color;
  ShowSelected();
}

void TIconChooserForm::ShowSelected()
{
  const int index = list_->currentRow();
  if (index < 0) {
    preview_->clear();
    return;
  }
  TLinearGraphic graphic;
  images_.Draw(index, transparent_, graphic.Bitmap);
  const QImage image = graphic.Image();
  // A 48 x 48 icon gets the scale 128 / 48 = 2 and is shown at 96 x 96 with hard pixel edges. A
  // 256 x 256 icon gets 0, raised to 1, is still too large and is shrunk smoothly. The inner 1
  // prevents a division by zero for a null image.
  const int scale = std::max(1, PreviewSide / std::max({image.width(), image.height(), 1}));
  const QImage shown = image.width() * scale > PreviewSide || image.height() * scale > PreviewSide
                           ? image.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : image.scaled(image.size() * scale);
  preview_->setPixmap(QPixmap::fromImage(shown));
}

int ChooseIcon(const TIconImages& images, uint32_t& transparent)
{
  TIconChooserForm form(images, transparent);
  // The dialog can be accepted with no row selected, which counts as cancelling.
  if (form.exec() != QDialog::Accepted || form.SelectedIndex() < 0) return -1;
  transparent = form.TransparentColor();
  return form.SelectedIndex();
}

} // namespace vt
