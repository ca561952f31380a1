// The dialog "Select icon to import from file": lists the images of an icon or cursor file, shows the
// selected one on the transparent colour, and lets the user change that colour.
//
//   ChooseIcon(images, transparent) -> the index of the image chosen, or -1 when cancelled; transparent
//                                      takes the colour shown when the user confirms
//
// It is the chooser the picture insertion gives the icon handler (imaging/ICOLoader.h, TIconChoice).
#pragma once

#include "services/StyleForm.h"

#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;

namespace vt {

class TIconImages;

int ChooseIcon(const TIconImages& images, uint32_t& transparent);

class TIconChooserForm : public TStyleForm {
  Q_OBJECT
public:
  TIconChooserForm(const TIconImages& images, uint32_t transparent, QWidget* owner = nullptr);

  QListWidget* IconList() const { return list_; }
  QLabel* Preview() const { return preview_; }
  QPushButton* ColorButton() const { return color_; }

  int SelectedIndex() const;
  uint32_t TransparentColor() const { return transparent_; }
  // The colour the masked pixels are shown in (0x00BBGGRR), as the colour button sets it.
  void SetTransparentColor(uint32_t color);

private:
  void ShowSelected();

  const TIconImages& images_;
  uint32_t transparent_;
  QListWidget* list_;
  QLabel* preview_;
  QPushButton* color_;
};

} // namespace vt
