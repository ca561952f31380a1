// The "Edit text" dialog: the text of an object as several lines instead of one string of codes, with the
// table of formatting codes above (each code a button that puts it into the text, around the selection for
// the pairs such as "\B ... \b"), the codes coloured as they are typed, and a live preview of the text as
// the canvas will draw it.
//
//   EditText(text, preview)
//
// `text` is the stored text (Windows-1252 bytes). On OK it is replaced by the edited text and the result is
// true; Cancel and Escape leave it and give false. OK (or Ctrl+Enter in the edit) joins the lines again
// (TextEditorLines.h). A text that was not edited comes back exactly as it went in. Characters that a
// document cannot store are not turned into "?": the user is asked whether to remove them or to go on
// editing.
#pragma once

#include "dialogs/TextPreview.h"
#include "services/StyleForm.h"

#include <string>

class QGridLayout;
class QPlainTextEdit;
class QPushButton;

namespace vt {

struct TCodeEntry;

bool EditText(std::string& text, const TTextPreviewSetup& preview);

class TTextEditorForm : public TStyleForm {
  Q_OBJECT
public:
  TTextEditorForm(const std::string& text, const TTextPreviewSetup& preview, QWidget* owner = nullptr);

  // The stored form of what the edit holds now (unstorable characters as "?").
  std::string EditedText() const;
  // The text OK accepted: the text given when nothing was edited.
  const std::string& Result() const { return result_; }
  QPlainTextEdit* RichEdit() const { return richEdit_; }
  TTextPreview* Preview() const { return preview_; }
  QPushButton* OKButton() const { return okButton_; }

  void accept() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A button that puts the code into the text, and its description beside it.
  void AddCodeEntry(QGridLayout& table, int row, int column, const TCodeEntry& entry);
  void RichEditChange();
  void ColourCodes();

  std::string original_;
  std::string result_;
  QPlainTextEdit* richEdit_;
  TTextPreview* preview_;
  QPushButton* okButton_;
};

} // namespace vt
