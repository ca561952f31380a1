#include "editor/CommandDialogs.h"

#include "foundation/Errors.h"
#include "services/StoredText.h"
#include "services/UiText.h"

#include <QFontDialog>

#include <algorithm>

namespace vt {

bool ChooseFont(QWidget* parent, std::string& name, int32_t& size)
{
  const QFont start(FromStoredText(name), std::clamp(size, MinFontSize, MaxFontSize));
  QFontDialog dialog(start, parent);
  // A name the desktop knows only as an alias ("Arial") is offered as the family it stands for; confirmed
  // unchanged, the document keeps the name it had.
  const QString offered = dialog.currentFont().family();
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  if (chosen.family() != offered) {
    if (!CharactersOutsideCp1252(chosen.family()).isEmpty()) {
      throw Exception(FormatText(LookupString("The font name %s cannot be stored in a diagram"),
                                 {chosen.family().toStdString()}));
    }
    name = ToStoredText(chosen.family());
  }
  size = std::clamp(chosen.pointSize(), MinFontSize, MaxFontSize);
  return true;
}

} // namespace vt
