// The file format association dialog: a check box per file format of a filter, ticked when the format is
// ours already (or all of them, after an installation), and the registration of the ticked formats with
// the desktop (services/DesktopAssociations.h) when the user presses OK.
#pragma once

#include "services/DesktopAssociations.h"
#include "services/StyleForm.h"

#include <string_view>
#include <vector>

class QCheckBox;
class QPushButton;
class QScrollArea;

namespace vt {

// The formats of a filter ("Diagram (*.vtl)|*.vtl|...|"): one for every "*." pattern in an entry's
// description, described by the text before " (", with the icon index of its entry (0 when none is given).
std::vector<TFileFormat> FormatsOfFilter(std::string_view filter, const std::vector<int>& iconIndices);

// The filter of the program's own document kinds, in the language in use.
std::string ProgramFormatsFilter();

class TFormatAssociateForm : public TStyleForm {
  Q_OBJECT
public:
  TFormatAssociateForm(std::vector<TFileFormat> formats, bool skipButton, QWidget* owner = nullptr);

  const std::vector<TFileFormat>& Formats() const { return formats_; }
  const std::vector<QCheckBox*>& FormatBoxes() const { return boxes_; }
  QCheckBox* DescriptionBox() const { return descriptionBox_; }
  QPushButton* OKButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::vector<TFileFormat> formats_;
  std::vector<QCheckBox*> boxes_;
  QScrollArea* scrollBox_;
  QCheckBox* descriptionBox_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

// The dialog that registers what the user chose when OK is pressed; a failure is reported and the dialog
// stays open.
class TFormatAssociateRegisterForm : public TFormatAssociateForm {
  Q_OBJECT
public:
  TFormatAssociateRegisterForm(std::vector<TFileFormat> formats, bool skipButton, TDesktopAssociations associations,
                               QWidget* owner = nullptr);

private:
  void Register();

  TDesktopAssociations associations_;
};

// Shows the dialog for the formats of `filter`; boxes are ticked when `selectAll` is set or the format is
// associated with this program already. True when the registration was done.
bool AssociateFileFormats(std::string_view filter, const std::vector<int>& iconIndices, bool skipButton,
                          bool selectAll);
bool AssociateFileFormats(std::string_view filter, const std::vector<int>& iconIndices, bool skipButton,
                          bool selectAll, const TDesktopAssociations& associations);

} // namespace vt
