#include "editor/CommandDialogs.h"

#include "foundation/CodePage.h"
#include "foundation/Errors.h"
#include "services/UiText.h"

#include <QColorDialog>
#include <QFontDialog>

#include <algorithm>

namespace vt {

bool ChooseColor(QWidget* parent, TColor& color)
{
  const QColor start = color == clNone ? QColor(Qt::black)
                                       : QColor(ColorRed(color), ColorGreen(color), ColorBlue(color));
  const QColor chosen = QColorDialog::getColor(start, parent);
  if (!chosen.isValid()) return false;
  color = RGBColor(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                   static_cast<uint8_t>(chosen.blue()));
  return true;
}

bool ChooseFont(QWidget* parent, std::string& name, int32_t& size)
{
  const QFont start(QString::fromStdString(Cp1252ToUtf8(name)), std::clamp(size, MinFontSize, MaxFontSize));
  QFontDialog dialog(start, parent);
  // A name the desktop knows only as an alias ("Arial") is offered as the family it stands for; confirmed
  // unchanged, the document keeps the name it had.
  const QString offered = dialog.currentFont().family();
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  if (chosen.family() != offered) {
    const std::string family = chosen.family().toStdString();
    std::string stored = Utf8ToCp1252(family);
    if (Cp1252ToUtf8(stored) != family) {
      throw Exception(FormatText(LookupString("The font name %s cannot be stored in a diagram"), {family}));
    }
    name = std::move(stored);
  }
  size = std::clamp(chosen.pointSize(), MinFontSize, MaxFontSize);
  return true;
}

} // namespace vt
