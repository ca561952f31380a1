#include "platform/QtText.h"

#include "foundation/CodePage.h"
#include "foundation/Rounding.h"
#include "platform/Fonts.h"
#include "platform/GuiSession.h"

#include <QFontInfo>
#include <QFontMetricsF>

#include <cmath>

namespace vt {
namespace {

// The Symbol bytes are shown through this family, which has the Greek letters and math signs.
constexpr const char* SymbolGlyphFamily = "DejaVu Sans";

// Windows families and their metric-compatible (or closest) families on Linux. The font matcher knows
// most of these too; naming them here keeps the choice the same on systems configured differently.
void RegisterSubstitutions()
{
  static const bool registered = [] {
    const struct { const char* family; const char* substitute; } table[] = {
      {"Arial", "Liberation Sans"},
      {"Helvetica", "Liberation Sans"},
      {"Microsoft Sans Serif", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Times", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"Courier", "Liberation Mono"},
      {"Tahoma", "DejaVu Sans"},
      {"Verdana", "DejaVu Sans"},
      {"Segoe UI", "DejaVu Sans"},
      {"Lucida Console", "DejaVu Sans Mono"},
      {"Consolas", "DejaVu Sans Mono"},
      {"Georgia", "DejaVu Serif"},
    };
    for (const auto& entry : table) QFont::insertSubstitution(entry.family, entry.substitute);
    return true;
  }();
  (void)registered;
}

QString FamilyFor(const std::string& name)
{
  if (IsSymbolFont(name)) return QString::fromLatin1(SymbolGlyphFamily);
  return QString::fromStdString(Cp1252ToUtf8(name));
}

} // namespace

QFont MakeQFont(const TFont& font, bool exact)
{
  EnsureGuiApplication();
  RegisterSubstitutions();
  QFont result(FamilyFor(font.Name));
  result.setBold(font.Bold);
  result.setItalic(font.Italic);
  result.setUnderline(font.Underline);
  result.setStrikeOut(font.StrikeOut);
  // Runs of text are measured and placed one after another, so their widths must add up: no kerning, and
  // full hinting, which rounds every advance to whole pixels.
  result.setKerning(false);
  result.setHintingPreference(QFont::PreferFullHinting);
  result.setStyleStrategy(exact ? QFont::NoAntialias : QFont::PreferDefault);
  // A height that rounds to 0 pixels still draws at one pixel rather than at some default size.
  const int pixels = std::max(1, std::abs(font.Height));
  result.setPixelSize(pixels);
  if (font.Height > 0) {
    // A positive height is the cell height: scale the character height so that ascent + descent fit.
    const double cell = QFontMetricsF(result).height();
    if (cell > 0) result.setPixelSize(std::max(1, RoundInt(pixels * pixels / cell)));
  }
  return result;
}

QString TextToQString(std::string_view bytes, bool symbolEncoding)
{
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    const char32_t c = symbolEncoding ? SymbolToUnicode(b) : Cp1252ToUnicode(b);
    text.append(QChar(static_cast<char16_t>(c)));
  }
  return text;
}

std::string ResolvedFontFamily(std::string_view familyName)
{
  TFont font;
  font.Name = std::string(familyName);
  return QFontInfo(MakeQFont(font, false)).family().toStdString();
}

} // namespace vt
