// The QActions of the main window, made from the command table (ActionTable.h).
//
// A command is enabled only once a handler is attached: a command without one is shown, disabled, in its
// menu and on the tool bar, and never does nothing silently. The state rules (CommandStates.h) can enable a
// command only when it has a handler.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAction;

namespace vt {

class TEditorActions : public QObject {
  Q_OBJECT
public:
  explicit TEditorActions(QObject* parent);

  // The action of a name from the table; raises a plain error for unknown names, which are programming
  // errors.
  QAction* operator[](const QString& name) const;
  QList<QAction*> All() const { return ordered_; }

  // Connects the command and enables it.
  void SetHandler(const QString& name, std::function<void()> handler);
  bool HasHandler(const QString& name) const;
  // Applies a state rule: the command is enabled when the rule allows it and it has a handler.
  void SetAllowed(const QString& name, bool allowed);

private:
  QHash<QString, QAction*> byName_;
  QList<QAction*> ordered_;
  QHash<QString, bool> handled_;
};

// Hints that the table leaves empty or shares are completed in this order: the other align commands take
// the hint of the horizontal centring, the fixed rotations that of "Any angle", every command still without
// a hint takes its caption without a trailing "..." and its access key, and then the line-drawing tools
// and the wheel-driven property buttons get the note on how to use them appended.
void CompleteActionHints(QHash<QString, QString>& hints, const QHash<QString, QString>& captions);

// A caption as plain text: access-key markers removed ("&&" stays one "&") and a trailing "..." dropped.
QString PlainCaption(const QString& caption);

} // namespace vt
