/*
 * Checks the message box, the choice box and the text query: which button is the default, what
 * Escape and closing give, and how the box is sized and placed. Boxes made by the Create functions
 * are inspected directly, and their result is read after a key or click has closed them. Calls
 * that run a modal box themselves return only once it closes, so an answer is queued before them.
 */
#include "tests/support/WidgetTestSupport.h"

#include "services/InputQueryForm.h"
#include "services/MessageForm.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

QString ShownText(const QPushButton* button)
{
  return button ? button->text().remove(QLatin1Char('&')) : QStringLiteral("<none>");
}

QString DefaultText(const TMessageForm& form)
{
  for (int i = 0; i < form.ButtonCount(); ++i)
    if (form.Button(i)->isDefault()) return ShownText(form.Button(i));
  return QStringLiteral("<none>");
}

// The box is shown without a modal loop, so the key is handled at once and the result can be read
// afterwards. If no button answers Escape, the result stays mrNone.
TModalResult PressEscape(TMessageForm& form)
{
  form.show();
  QTest::keyClick(&form, Qt::Key_Escape);
  return form.result();
}

TEST(MessageDialogTest, DefaultAndEscapeButtonsFollowTheSet)
{
  struct Case { TMsgDlgButtons buttons; const char* defaultButton; TModalResult escape; };
  // Escape takes Cancel if there is one, then No, then a lone OK. Abort, Retry and Ignore together
  // give it nothing to press, and Ignore alone is not even a default button.
  const Case cases[] = {
      {mbYesNoCancel, "Yes", mrCancel},
      {mbYesNo, "Yes", mrNo},
      {mbOK, "OK", mrOk},
      {mbOKCancel, "OK", mrCancel},
      {mbRetry | mbCancel, "Retry", mrCancel},
      {mbAbort | mbRetry | mbIgnore, "Retry", mrNone},
      {mbIgnore, "<none>", mrNone},
  };
  for (const Case& c : cases) {
    const auto form = CreateMessageDialog("Save the changes?", TMsgDlgType::Confirmation, c.buttons);
    EXPECT_EQ(DefaultText(*form), QString::fromLatin1(c.defaultButton)) << c.buttons;
    EXPECT_EQ(PressEscape(*form), c.escape) << c.buttons;
  }
}

TEST(MessageDialogTest, ButtonsStandInTableOrderWithTheirResults)
{
  // The buttons are named out of order on purpose. Combining them as a set loses the order of
  // writing, so "Yes" comes first although it is named third.
  const auto form = CreateMessageDialog("Replace it?", TMsgDlgType::Warning, mbCancel | mbNoToAll | mbYes | mbAll);
  ASSERT_EQ(form->ButtonCount(), 4);
  const QStringList order = {"Yes", "No to All", "All", "Cancel"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ShownText(form->Button(i)), order[i]);
    EXPECT_EQ(form->Button(i)->width(), form->Button(0)->width()) << "all buttons are equally wide";
    // right() is the last pixel column inside a button, so a greater x means that neighbours do
    // not overlap.
    if (i > 0) {
      EXPECT_GT(form->Button(i)->x(), form->Button(i - 1)->geometry().right());
    }
  }
  EXPECT_EQ(form->windowTitle(), "Warning");
  form->show();
  QTest::mouseClick(form->Button(2), Qt::LeftButton);
  EXPECT_EQ(form->result(), mrAll);
}

TEST(MessageDialogTest, TheCaptionFollowsTheKind)
{
  // The custom kind has no caption of its own and takes the program's display name.
  const std::pair<TMsgDlgType, QString> cases[] = {
      {TMsgDlgType::Warning, "Warning"}, {TMsgDlgType::Error, "Error"},
      {TMsgDlgType::Information, "Information"}, {TMsgDlgType::Confirmation, "Confirm"},
      {TMsgDlgType::Custom, QApplication::applicationDisplayName()},
  };
  for (const auto& [kind, caption] : cases)
    EXPECT_EQ(CreateMessageDialog("x", kind, mbOK)->windowTitle(), caption);
}

TEST(MessageDialogTest, ANarrowBoxIsStillWideEnoughForItsTitle)
{
  // The display name is shared by the whole program, so it is saved here and put back at the end
  // for the tests that follow.
  const QString program = QGuiApplication::applicationDisplayName();
  QGuiApplication::setApplicationDisplayName("Vantrel diagram editor");
  const auto form = CreateMessageDialog("x", TMsgDlgType::Confirmation, mbOK);
  // Measured in the title bar's font, which can differ from the font of the form.
  const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  // The title bar shows the program's name after the caption, beside the window manager's buttons.
  EXPECT_GT(form->width(), title.horizontalAdvance("Confirm \u2014 Vantrel diagram editor") + 3 * title.height());
  QGuiApplication::setApplicationDisplayName(program);
}

TEST(MessageDialogTest, LongTextWrapsWithinHalfTheScreen)
{
  std::string words;
  // Makes 1500 characters without a line break, so the height checked below can only come from
  // wrapping.
  for (int i = 0; i < 300; ++i) words += "word ";
  const auto form = CreateMessageDialog(words, TMsgDlgType::Information, mbOK);
  const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
  EXPECT_LE(form->width(), screenWidth / 2 + 200);
  const QLabel* label = form->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(label, nullptr);
  EXPECT_GT(form->height(), 3 * form->fontMetrics().height()) << "the text took several lines";
}

TEST(MessageDialogTest, ANegativeCoordinateCentresTheBoxInThatDirection)
{
  const auto form = CreateMessageDialog("Placed", TMsgDlgType::Information, mbOK);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centred within the available area and offset by its origin, which need not be zero. With an
  // area 800 wide starting at 0 and a box 300 wide, x is (800 - 300) / 2 = 250.
  const int centredX = screen.x() + (screen.width() - form->width()) / 2;
  const int centredY = screen.y() + (screen.height() - form->height()) / 2;
  // Each direction is decided on its own: {30, -5} keeps x at 30 and centres only y. The -5 shows
  // that any negative value centres, not just -1.
  const std::pair<QPoint, QPoint> cases[] = {
      {{30, 40}, {30, 40}}, {{-1, 40}, {centredX, 40}}, {{30, -5}, {30, centredY}}, {{-1, -1}, {centredX, centredY}},
  };
  for (const auto& [asked, placed] : cases) {
    form->PlaceOnScreen(asked);
    EXPECT_EQ(form->pos(), placed) << asked.x() << "," << asked.y();
  }
}

TEST(MessageDialogTest, HelpShowsTheTopicAndKeepsTheBoxOpen)
{
  const auto withoutHelp = CreateMessageDialog("?", TMsgDlgType::Information, mbOK | mbHelp, 42);
  EXPECT_FALSE(withoutHelp->Button(1)->isEnabled()) << "no help handler, so no help to show";

  std::vector<int> topics;
  // The handler refers to the local `topics`, so it must be cleared again before that vector goes
  // away.
  SetHelpHandler([&](int context) { topics.push_back(context); });
  const auto form = CreateMessageDialog("?", TMsgDlgType::Information, mbOK | mbHelp, 42);
  form->show();
  QTest::mouseClick(form->Button(1), Qt::LeftButton);
  SetHelpHandler({});
  EXPECT_EQ(topics, std::vector<int>{42});
  EXPECT_TRUE(form->isVisible());
}

TEST(ChoiceDialogTest, EscapePressesTheCancelButtonAndTheCloseBoxGivesZero)
{
  const std::vector<std::string> captions = {"Download", "Cancel"};
  // Choice buttons are numbered from 1, so 2 makes "Cancel" the button that Escape presses. Zero
  // is left free for a box closed without any button.
  const auto escaped = CreateChoiceDialog("A new version is out.", TMsgDlgType::Information, captions, 2);
  EXPECT_EQ(DefaultText(*escaped), "Download");
  EXPECT_EQ(PressEscape(*escaped), 2);

  // The first box was closed by Escape, so the close box needs a fresh one.
  const auto closed = CreateChoiceDialog("A new version is out.", TMsgDlgType::Information, captions, 2);
  closed->show();
  closed->close();
  EXPECT_EQ(closed->result(), 0);
}

TEST(ChoiceDialogTest, TheEscapeButtonIsClampedToTheButtons)
{
  const std::vector<std::string> captions = {"One", "Two", "Three"};
  // With three buttons the number is held within 1 to 3: -4 gives 1 and 9 gives 3, so Escape
  // presses a real button whatever the caller passes.
  const std::pair<int, int> cases[] = {{0, 1}, {-4, 1}, {2, 2}, {3, 3}, {9, 3}};
  for (const auto& [cancelIndex, pressed] : cases) {
    const auto form = CreateChoiceDialog("Pick", TMsgDlgType::Custom, captions, cancelIndex);
    EXPECT_EQ(PressEscape(*form), pressed) << cancelIndex;
  }
}

TEST(ChoiceDialogTest, ShowChoiceDialogGivesThePressedButtonsNumber)
{
  // Escape would give 3 here, so the 2 can only come from the button that was clicked.
  test::AnswerNextModal([](QWidget& window) { QTest::mouseClick(test::FindByText<QPushButton>(window, "Later"), Qt::LeftButton); });
  EXPECT_EQ(ShowChoiceDialog("Update now?", TMsgDlgType::Confirmation, {"Now", "Later", "Never"}, 3), 2);
}

TEST(AskTextTest, OkWritesTheTypedTextAndCancelKeepsTheOld)
{
  std::vector<std::string> seen;
  std::string text = "Page 1";
  test::AnswerNextModal([](QWidget& window) {
    auto* edit = window.findChild<QLineEdit*>();
    EXPECT_EQ(edit->selectedText(), "Page 1") << "the old text is selected, so typing replaces it";
    QTest::keyClicks(edit, "Intro");
    QTest::keyClick(edit, Qt::Key_Return);
  });
  EXPECT_TRUE(AskText("Rename", "Page title:", text, false, [&](const std::string& t) { seen.push_back(t); }));
  EXPECT_EQ(text, "Intro");
  EXPECT_EQ(seen.back(), "Intro");
  // The first letter replaces the selected text in a single edit, so "Intro" gives five
  // notifications, and filling in the old text gives none.
  EXPECT_EQ(seen.size(), 5u) << "one notification per edit";

  // One queued answer serves one window, so the second call needs its own.
  test::AnswerNextModal([](QWidget& window) {
    QTest::keyClicks(window.findChild<QLineEdit*>(), "discarded");
    QTest::keyClick(&window, Qt::Key_Escape);
  });
  EXPECT_FALSE(AskText("Rename", "Page title:", text));
  EXPECT_EQ(text, "Intro");
}

TEST(AskTextTest, APasswordIsMaskedAndTheButtonsStayInsideANarrowBox)
{
  TInputQueryForm form("Log in", "Password:", "", true, {}, 10);
  EXPECT_EQ(form.Edit()->echoMode(), QLineEdit::Password);
  // Both edges are checked because buttons lined up from the right would leave a narrow box on its
  // left side, at a negative x.
  for (const QPushButton* button : form.findChildren<QPushButton*>()) {
    EXPECT_GE(button->x(), 0);
    EXPECT_LE(button->geometry().right(), form.width());
  }
}

} // namespace
} // namespace vt
