// Shared by the services tests: one application object for the whole run (the editor's own, which turns
// escaping exceptions into error reports), a private settings folder, and a way to answer modal windows.
#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <ostream>
#include <vector>

// Readable Qt strings in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out)
{
  *out << "{\"" << texts.join("\", \"").toStdString() << "\"}";
}

namespace vt::test {

// Runs `answer` on the next modal window that opens (polling from the event loop), so that a test can call
// a function that blocks in exec().
void AnswerNextModal(std::function<void(QWidget& window)> answer);

// The child of `window` of type T whose text (without "&") is `text`.
template <class T>
T* FindByText(QWidget& window, const QString& text)
{
  for (T* child : window.findChildren<T*>())
    if (child->text().remove(QLatin1Char('&')) == text) return child;
  return nullptr;
}

// Takes the addresses that the program hands to the desktop for one scheme, instead of opening them.
class TUrlRecorder : public QObject {
  Q_OBJECT
public:
  explicit TUrlRecorder(const QString& scheme);
  ~TUrlRecorder() override;
  std::vector<QUrl> Urls;

public Q_SLOTS:
  void Record(const QUrl& url) { Urls.push_back(url); }

private:
  QString scheme_;
};

} // namespace vt::test
