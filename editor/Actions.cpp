/*
 * Builds the main window's QActions from the command table and keeps them findable by name. The
 * constructor makes them disabled and fills in their hints once the whole table has been read,
 * because some commands borrow another's hint. SetHandler then connects and enables a command, and
 * SetAllowed switches it on or off afterwards, with the record of handled names deciding whether
 * it may be enabled.
 */
#include "editor/Actions.h"

#include "editor/ActionTable.h"
#include "editor/Icons.h"
#include "foundation/Errors.h"
#include "services/BuildSettings.h"
#include "services/UiText.h"

#include <QAction>
#include <QKeySequence>

namespace vt {

namespace {

// The main shortcut goes in first because QAction treats the first key of the list as its primary
// one, the one shown in menus. SkipEmptyParts makes an empty Secondary add nothing.
QList<QKeySequence> Shortcuts(const TActionRow& row)
{
  QList<QKeySequence> keys;
  if (*row.Shortcut) keys.append(QKeySequence(QString::fromLatin1(row.Shortcut), QKeySequence::PortableText));
  for (const QString& key : QString::fromLatin1(row.Secondary).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    keys.append(QKeySequence(key, QKeySequence::PortableText));
  }
  return keys;
}

} // namespace

TEditorActions::TEditorActions(QObject* parent) : QObject(parent)
{
  // Captions are collected beside the hints because an empty hint is later filled from the caption
  // of the same name.
  QHash<QString, QString> hints;
  QHash<QString, QString> captions;
  for (const TActionRow& row : ActionTable()) {
    auto* action = new QAction(UiText(row.Caption), this);
    const QString name = QString::fromLatin1(row.Name);
    action->setObjectName(name);
    action->setProperty("category", QString::fromLatin1(row.Category));
    action->setData(row.Tag);
    action->setCheckable(row.Checkable);
    action->setShortcuts(Shortcuts(row));
    action->setIcon(CommandIcon(row.ThemeIcon, row.OwnIcon));
    action->setEnabled(false);
    byName_.insert(name, action);
    ordered_.append(action);
    hints.insert(name, *row.Hint ? UiText(row.Hint) : QString());
    captions.insert(name, action->text());
  }
  // Both must be set before CompleteActionHints, which would otherwise fill an empty hint from the
  // caption. An address that comes out empty still falls back to the caption there.
  hints[QStringLiteral("InternetHelpAction")] = HelpWebAddress().toString();
  hints[QStringLiteral("SupportAction")] = SupportWebAddress().toString();
  CompleteActionHints(hints, captions);
  for (QAction* action : ordered_) {
    const QString& hint = hints[action->objectName()];
    action->setStatusTip(hint);
    action->setToolTip(hint);
  }
}

QAction* TEditorActions::operator[](const QString& name) const
{
  // value() gives null for an unknown name and inserts nothing, so a wrong name ends in the
  // exception.
  QAction* action = byName_.value(name);
  if (!action) throw Exception("Unknown command " + name.toStdString());
  return action;
}

void TEditorActions::SetHandler(const QString& name, std::function<void()> handler)
{
  QAction* action = (*this)[name];
  // The lambda takes no argument, which drops the checked flag of triggered. A second call for the
  // same name adds a connection instead of replacing the first, so both handlers would run.
  connect(action, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
  handled_.insert(name, true);
  // This enables the command whatever SetAllowed said before, so state rules have to be applied
  // after the handlers are attached.
  action->setEnabled(true);
}

bool TEditorActions::HasHandler(const QString& name) const { return handled_.value(name, false); }

void TEditorActions::SetAllowed(const QString& name, bool allowed)
{
  (*this)[name]->setEnabled(allowed && HasHandler(name));
}

// For example, "&Save as..." becomes "Save as" and "Cut && paste" becomes "Cut & paste". A single
// "&" at the very end is dropped.
QString PlainCaption(const QString& caption)
{
  QString plain;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) plain += QLatin1Char('&');
      ++i;
      if (i < caption.size() && caption[i] != QLatin1Char('&')) plain += caption[i];
      continue;
    }
    plain += caption[i];
  }
  if (plain.endsWith(QStringLiteral("..."))) plain.chop(3);
  return plain;
}

void CompleteActionHints(QHash<QString, QString>& hints, const QHash<QString, QString>& captions)
{
  for (const char* name : {"AlignLeftAction", "AlignRightAction", "AlignTopAction", "AlignCenterVAction",
                           "AlignBottomAction", "AlignPageAction"}) {
    hints[QString::fromLatin1(name)] = hints.value(QStringLiteral("AlignCenterHAction"));
  }
  for (const char* name : {"Rotate90Action", "Rotate180Action", "Rotate270Action"}) {
    hints[QString::fromLatin1(name)] = hints.value(QStringLiteral("RotateAction"));
  }
  // The shared hints are copied before this loop, so a command whose source was empty gets its own
  // caption. The notes below must wait until after it, since a hint holding just a note would no
  // longer count as empty.
  for (auto it = hints.begin(); it != hints.end(); ++it) {
    if (it.value().isEmpty()) it.value() = PlainCaption(captions.value(it.key()));
  }
  for (const char* name : {"DrawLineAction", "DrawArrowAction", "DrawConnectorAction", "DrawCurveAction"}) {
    hints[QString::fromLatin1(name)] += QLatin1Char(' ') + UiText("(Left+right click to add point)");
  }
  for (const char* name : {"LineWidthAction", "CornerRadiusAction", "LineStartAction", "LineEndAction"}) {
    hints[QString::fromLatin1(name)] += QLatin1Char(' ') + UiText("(Turn mouse wheel to change)");
  }
}

} // namespace vt
