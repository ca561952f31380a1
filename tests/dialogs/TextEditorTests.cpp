// The text editor dialog: what it shows for a stored text, what OK gives back, the code buttons, the
// colouring and the characters a document cannot store.
#include "dialogs/TextEditor.h"

#include "tests/support/WidgetTestSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vt {
namespace {

TTextPreviewSetup Preview() { return {}; }

// Finds a button by its exact caption. If there is none, the failure is noted and null is
// returned, so a caller that uses the result has to stop there.
QToolButton* CodeButton(TTextEditorForm& form, const char* shown)
{
  for (QToolButton* button : form.findChildren<QToolButton*>())
    if (button->text() == QString::fromLatin1(shown)) return button;
  ADD_FAILURE() << "no button " << shown;
  return nullptr;
}

TEST(TextEditorTest, OpeningAndOKWithoutEditsGiveTheTextBackByteForByte)
{
  // Several of these would not survive being rebuilt from the edit: the raw line break, the zero
  // byte and \x81, which Windows-1252 leaves undefined. An untouched text therefore has to come
  // back as it was given. The explicit length 8 keeps the part after the zero byte.
  const std::string texts[] = {
      R"(A\nB)", R"(X\_Y)", R"(a\\nb)", R"(ends with \)", "raw\r\nbreak", std::string("nul\0byte", 8),
      "undefined \x81 byte and \xE9", R"(\"Cour\nier\" \C00FF00green\Alink)",
  };
  for (const std::string& text : texts) {
    TTextEditorForm form(text, Preview());
    form.accept();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Result(), text);
  }
  TTextEditorForm form(R"(A\nB)", Preview());
  EXPECT_EQ(form.RichEdit()->toPlainText(), QStringLiteral("A\nB"));
  // Three characters: "A", the separator between the two lines, and "B".
  EXPECT_EQ(form.RichEdit()->textCursor().selectedText().size(), 3) << "all text is selected";
  TTextEditorForm escaped(R"(a\\nb)", Preview());
  // The first backslash escapes the second, so the "n" is an ordinary letter and the text stays on
  // one line.
  EXPECT_EQ(escaped.RichEdit()->document()->blockCount(), 1);
}

TEST(TextEditorTest, EditedLinesAreJoinedAndCtrlEnterConfirms)
{
  TTextEditorForm form(R"(X\_Y)", Preview());
  EXPECT_EQ(form.RichEdit()->toPlainText(), QStringLiteral("X\\_\nY"));
  form.show();
  QPlainTextEdit& edit = *form.RichEdit();
  edit.moveCursor(QTextCursor::End);
  QTest::keyClick(&edit, Qt::Key_Return);
  QTest::keyClicks(&edit, "Z ");
  edit.insertPlainText(QStringLiteral("\u00E9"));  // a Windows-1252 character
  EXPECT_EQ(form.Preview()->Text(), "X\\_Y\\nZ \xE9") << "the preview follows every edit";
  QTest::keyClick(&edit, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Result(), "X\\_Y\\nZ \xE9");
  EXPECT_EQ(edit.document()->blockCount(), 3) << "Ctrl+Enter inserts no line";
}

TEST(TextEditorTest, CodeButtonsPutTheirCodesIntoTheText)
{
  struct TCase {
    const char* button;
    const char* text;      // the edit's text after the button, from "word" selected
    const char* selected;  // what is selected afterwards
  };
  // The dialog opens with all of its text selected, so "word" is the selection each button works
  // on. Pairs go around it, single codes go in front of it and keep it. Codes with an argument
  // insert a sample, such as 12, and select it, so that typing replaces it at once.
  const TCase cases[] = {
      {R"(\B ... \b)", R"(\Bword\b)", ""}, {R"(\I ... \i)", R"(\Iword\i)", ""},
      {R"(\U ... \u)", R"(\Uword\u)", ""}, {R"(\O ... \o)", R"(\Oword\o)", ""},
      {R"(\H ... \h)", R"(\Hword\h)", ""}, {R"(\L ... \l)", R"(\Lword\l)", ""},
      {R"(\S ... \s)", R"(\Sword\s)", ""}, {R"(\P)", R"(\Pword)", ""},
      {R"(\p)", R"(\pword)", ""},          {R"(\c)", R"(\cword)", ""},
      {R"(\###)", R"(\12word)", "12"},     {R"(\C######)", R"(\C000000word)", "000000"},
      {R"(\"Font")", R"(\"Arial"word)", "Arial"}, {R"(\_)", "\\_\nword", ""},
      {R"(\n)", "\nword", ""},             {R"(\N)", R"(\Nword)", ""},
      {R"(\\)", R"(\\word)", ""},          {R"(\A)", R"(\Aword)", ""},
  };
  for (const TCase& c : cases) {
    TTextEditorForm form("word", Preview());
    QToolButton* button = CodeButton(form, c.button);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(form.RichEdit()->toPlainText(), QString::fromLatin1(c.text)) << c.button;
    EXPECT_EQ(form.RichEdit()->textCursor().selectedText(), QString::fromLatin1(c.selected)) << c.button;
  }
  // Without a selection a pair leaves the caret between its halves.
  TTextEditorForm form("", Preview());
  CodeButton(form, R"(\B ... \b)")->click();
  // The typed letters go in at the caret, so their place in the result shows where the button left
  // it.
  QTest::keyClicks(form.RichEdit(), "bold");
  EXPECT_EQ(form.RichEdit()->toPlainText(), QStringLiteral("\\Bbold\\b"));
}

TEST(TextEditorTest, CodesAreColouredWithoutChangingTheText)
{
  TTextEditorForm form("plain \\Bbold\\b \\C0000FFblue", Preview());
  const QList<QTextEdit::ExtraSelection> codes = form.RichEdit()->extraSelections();
  // The three codes are \B, \b and \C with its six digits; the words between them stay uncoloured.
  ASSERT_EQ(codes.size(), 3);
  EXPECT_EQ(codes[2].cursor.selectedText(), QStringLiteral("\\C0000FF"));
  EXPECT_EQ(codes[0].format.foreground().color(), QColor(0x80, 0x80, 0xFF));
  // The colours are extra selections laid over the edit and not formats in the document, so they
  // leave neither an undo step nor a modified mark.
  EXPECT_FALSE(form.RichEdit()->document()->isModified());
  EXPECT_FALSE(form.RichEdit()->document()->isUndoAvailable());
}

TEST(TextEditorTest, CharactersADocumentCannotStoreAreNeverTurnedIntoQuestionMarks)
{
  for (const bool remove : {false, true}) {
    TTextEditorForm form("", Preview());
    QString question;
    // The answer has to be arranged before accept(), which does not return until the question is
    // closed. The lambda holds references to this pass's variables, and accept() runs while they
    // still exist.
    test::AnswerNextModal([&](QWidget& box) {
      for (const QLabel* label : box.findChildren<QLabel*>())
        if (!label->text().isEmpty()) question = label->text();
      test::FindByText<QPushButton>(box, remove ? QStringLiteral("Yes") : QStringLiteral("No"))->click();
    });
    form.RichEdit()->insertPlainText(QStringLiteral("Start \u263A \u20AC"));  // the euro sign is storable
    form.accept();
    EXPECT_TRUE(question.contains(QStringLiteral("\u263A"))) << question.toStdString();
    // The question names only what cannot be stored. The euro sign has a place in Windows-1252,
    // the byte \x80.
    EXPECT_FALSE(question.contains(QStringLiteral("\u20AC")));
    if (remove) {
      EXPECT_EQ(form.result(), QDialog::Accepted);
      // Only the symbol is removed. The blanks on both sides of it stay, which gives two in a row.
      EXPECT_EQ(form.Result(), "Start  \x80");
    } else {
      EXPECT_NE(form.result(), QDialog::Accepted) << "the user goes on editing";
    }
  }
}

} // namespace
} // namespace vt
