/*
 * Turns a filter string into a list of formats, shows a check box for each and passes the ticked
 * and unticked formats on for registration. Formats and boxes are kept in two parallel vectors,
 * and a box belongs to the format with the same index. The base form builds the dialog and simply
 * closes on OK, while the derived form puts the registration between the click and the closing.
 * The first ticks are set from outside, after the form is built and before it runs.
 */
#include "dialogs/FormatAssociation.h"

#include "foundation/Errors.h"
#include "services/BusyCursor.h"
#include "services/UiText.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace vt {

namespace {

QString Caption(const TFileFormat& format)
{
  return format.Description + QStringLiteral(" (*.") + format.Extension + QLatin1Char(')');
}

} // namespace

// Takes the filter as pairs of description and pattern and reads the extensions from the
// description alone. For example, "Images (*.jpg, *.jpeg)|*.jpg;*.jpeg" with icon index 3 gives
// two formats, jpg and jpeg, both described as "Images" and both with icon 3.
std::vector<TFileFormat> FormatsOfFilter(std::string_view filter, const std::vector<int>& iconIndices)
{
  std::vector<TFileFormat> formats;
  const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
  // A closing '|' leaves an empty last part. It counts as one more description here, but has no
  // "*." and so adds no format.
  for (qsizetype entry = 0; entry * 2 < parts.size(); ++entry) {
    const QString& description = parts[entry * 2];
    const qsizetype open = description.indexOf(QStringLiteral(" ("));
    const QString name = open < 0 ? description : description.left(open);
    const int icon = entry < static_cast<qsizetype>(iconIndices.size()) ? iconIndices[static_cast<size_t>(entry)] : 0;
    for (qsizetype at = description.indexOf(QStringLiteral("*.")); at >= 0;
         at = description.indexOf(QStringLiteral("*."), at + 2)) {
      // The extension ends at a space, comma, closing bracket or semicolon, or at the end of the
      // text.
      qsizetype end = at + 2;
      while (end < description.size() && !QStringLiteral(" ),;").contains(description[end])) ++end;
      const QString extension = description.mid(at + 2, end - at - 2).toLower();
      if (!extension.isEmpty()) formats.push_back({extension, name, icon});
    }
  }
  return formats;
}

// The lookup covers description and pattern together, so a translation has to keep the '|' and the
// "*." inside the brackets, from which FormatsOfFilter gets the extension. The closing '|' lets
// further entries be appended directly.
std::string ProgramFormatsFilter()
{
  return LookupString("Diagram (*.vtl)|*.vtl") + "|" + LookupString("Diagram template palette (*.vtp)|*.vtp") + "|";
}

TFormatAssociateForm::TFormatAssociateForm(std::vector<TFileFormat> formats, bool skipButton, QWidget* owner)
    : TStyleForm(owner), formats_(std::move(formats))
{
  setObjectName(QStringLiteral("FormatAssociateForm"));
  setWindowTitle(UiText("Associate file formats with") + QLatin1Char(' ') + QApplication::applicationDisplayName());
  auto* layout = new QVBoxLayout(this);

  scrollBox_ = new QScrollArea(this);
  scrollBox_->setObjectName(QStringLiteral("ScrollBox"));
  scrollBox_->setWidgetResizable(true);
  // Created without a parent, since setWidget below makes the scroll area its owner.
  auto* list = new QWidget;
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setSpacing(4);
  // The boxes are added in the order of formats_, which Register and AssociateFileFormats rely on.
  // They start unticked.
  for (const TFileFormat& format : formats_) {
    auto* box = new QCheckBox(Caption(format), list);
    listLayout->addWidget(box);
    boxes_.push_back(box);
  }
  listLayout->addStretch();
  scrollBox_->setWidget(list);
  // Wheel events over the list arrive at the viewport, so the filter is installed there and not on
  // the scroll area.
  scrollBox_->viewport()->installEventFilter(this);
  layout->addWidget(scrollBox_, 1);

  auto* selection = new QHBoxLayout;
  auto* selectAll = new QPushButton(UiText("&Select all"), this);
  selectAll->setObjectName(QStringLiteral("SelectAllButton"));
  auto* deselectAll = new QPushButton(UiText("&Deselect all"), this);
  deselectAll->setObjectName(QStringLiteral("DeselectAllButton"));
  connect(selectAll, &QPushButton::clicked, this, [this] {
    for (QCheckBox* box : boxes_) box->setChecked(true);
  });
  connect(deselectAll, &QPushButton::clicked, this, [this] {
    for (QCheckBox* box : boxes_) box->setChecked(false);
  });
  selectAll->setVisible(boxes_.size() > 1);
  deselectAll->setVisible(boxes_.size() > 1);
  selection->addWidget(selectAll);
  selection->addWidget(deselectAll);
  selection->addStretch();
  layout->addLayout(selection);

  descriptionBox_ = new QCheckBox(UiText("Description"), this);
  descriptionBox_->setObjectName(QStringLiteral("DescriptionBox"));
  descriptionBox_->setChecked(true);
  descriptionBox_->setToolTip(UiText("Register the description of each format, so that file views show it "
                                     "instead of a generic file type name"));
  layout->addWidget(descriptionBox_);

  auto* note = new QLabel(UiText("Note that this action cannot be undone, and file format registrations will NOT be "
                                 "restored to the previous setting if the program is uninstalled."),
                          this);
  note->setObjectName(QStringLiteral("NoteLabel"));
  note->setWordWrap(true);
  QFont bold = note->font();
  bold.setBold(true);
  note->setFont(bold);
  layout->addWidget(note);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  okButton_ = new QPushButton(UiText("&OK"), this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setToolTip(UiText("Associate program with selected file formats"));
  okButton_->setDefault(true);
  // skipButton changes only the caption: either way the button rejects the dialog.
  cancelButton_ = new QPushButton(skipButton ? UiText("Skip") : UiText("Cancel"), this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  layout->addLayout(buttons);
  resize(420, 300);
}

bool TFormatAssociateForm::eventFilter(QObject* watched, QEvent* event)
{
  // The wheel scrolls the list by half its distance.
  if (watched == scrollBox_->viewport() && event->type() == QEvent::Wheel) {
    // A usual wheel notch has an angle delta of 120 and so moves the list by 60 pixels. A positive
    // delta scrolls up, and setValue keeps the result within the bar's range. Returning true stops
    // the scroll area from scrolling a second time for the same event.
    QScrollBar* bar = scrollBox_->verticalScrollBar();
    bar->setValue(bar->value() - static_cast<QWheelEvent*>(event)->angleDelta().y() / 2);
    return true;
  }
  return TStyleForm::eventFilter(watched, event);
}

TFormatAssociateRegisterForm::TFormatAssociateRegisterForm(std::vector<TFileFormat> formats, bool skipButton,
                                                           TDesktopAssociations associations, QWidget* owner)
    : TFormatAssociateForm(std::move(formats), skipButton, owner), associations_(std::move(associations))
{
  setObjectName(QStringLiteral("FormatAssociateRegisterForm"));
  // The base constructor has already connected OK to accept. If that connection stayed, a click
  // would close the dialog even when the registration failed.
  disconnect(OKButton(), &QPushButton::clicked, this, &QDialog::accept);
  connect(OKButton(), &QPushButton::clicked, this, &TFormatAssociateRegisterForm::Register);
}

// Sorts the formats into two groups by their boxes. The unticked ones are handed over as well, so
// clearing a box takes part in the change too.
void TFormatAssociateRegisterForm::Register()
{
  std::vector<TFileFormat> registered;
  std::vector<TFileFormat> unregistered;
  for (size_t i = 0; i < Formats().size(); ++i) {
    (FormatBoxes()[i]->isChecked() ? registered : unregistered).push_back(Formats()[i]);
  }
  try {
    // Lives inside the try block, so the busy cursor is gone before the error message opens.
    TBusyCursor busy;
    associations_.Apply(registered, unregistered, DescriptionBox()->isChecked());
  } catch (const Exception& error) {
    ShowMessageDialog(error.Message(), TMsgDlgType::Error, mbOK);
    return;
  }
  accept();
}

bool AssociateFileFormats(std::string_view filter, const std::vector<int>& iconIndices, bool skipButton,
                          bool selectAll)
{
  return AssociateFileFormats(filter, iconIndices, skipButton, selectAll, TDesktopAssociations::ForThisProgram());
}

bool AssociateFileFormats(std::string_view filter, const std::vector<int>& iconIndices, bool skipButton,
                          bool selectAll, const TDesktopAssociations& associations)
{
  TFormatAssociateRegisterForm form(FormatsOfFilter(filter, iconIndices), skipButton, associations);
  // With selectAll set, IsAssociated is not asked at all.
  for (size_t i = 0; i < form.Formats().size(); ++i) {
    form.FormatBoxes()[i]->setChecked(selectAll || associations.IsAssociated(form.Formats()[i]));
  }
  return form.exec() == QDialog::Accepted;
}

} // namespace vt
