/*
 * Looks up theme icons by name and gives Qt the resource icon to fall back on.
 */
#include "editor/Icons.h"

#include <QString>

namespace vt {

QIcon CommandIcon(const char* themeName, const char* ownName)
{
  // Both names are dereferenced, so an absent one must be an empty string, not null.
  const QIcon own = *ownName ? QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(ownName))) : QIcon();
  if (!*themeName) return own;
  return QIcon::fromTheme(QString::fromLatin1(themeName), own);
}

QIcon ApplicationIcon()
{
  return QIcon::fromTheme(QStringLiteral("vantrel"), QIcon(QStringLiteral(":/icons/vantrel.svg")));
}

} // namespace vt
