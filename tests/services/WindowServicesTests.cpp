/*
 * Checks the behaviour shared by the program's windows and its small helpers for the busy cursor,
 * web links and the about box. The window translator, the background painter and the about text
 * are set for the whole program, so the tests that set them also reset them. Where a call opens a
 * modal window, its answer is arranged beforehand, because the call does not return until the
 * window is closed. Recorders keyed by URL scheme collect the addresses that are opened.
 */
#include "tests/support/WidgetTestSupport.h"

#include "services/AboutWindow.h"
#include "services/BusyCursor.h"
#include "services/LinkLabel.h"

#include "foundation/Errors.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(StyleFormTest, TheTranslatorRunsOnceAtTheFirstShow)
{
  std::vector<QString> translated;
  SetWindowTranslator([&](QWidget& window) { translated.push_back(window.windowTitle()); });
  {
    TStyleForm form;
    // The title is set after construction and still reaches the translator, so it has to run at
    // the first show and not in the constructor.
    form.setWindowTitle("Page properties");
    form.show();
    form.hide();
    form.show();
  }
  // The translator refers to the local vector and must be removed before that vector goes out of
  // scope. The painter in the background test below is reset for the same reason.
  SetWindowTranslator({});
  EXPECT_EQ(translated, std::vector<QString>{"Page properties"});
}

TEST(StyleFormTest, ANewWindowIsOwnedByTheModalWindow)
{
  TStyleForm modal;
  modal.setModal(true);
  modal.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &modal);
  // Declared after its parent, so it is destroyed first and detaches itself. In the reverse order
  // the parent would delete a child that lives on the stack.
  TStyleForm owned;
  EXPECT_EQ(owned.parentWidget(), &modal);
  modal.hide();
  QWidget other;
  TStyleForm named(&other);
  EXPECT_EQ(named.parentWidget(), &other);
}

TEST(StyleFormTest, TheThemedBackgroundIsPaintedAtTheClientSize)
{
  std::vector<QSize> painted;
  SetDialogBackgroundPainter([&](QPainter& painter, const QSize& size) {
    painted.push_back(size);
    painter.fillRect(QRect(QPoint(), size), Qt::darkCyan);
  });
  TStyleForm form;
  form.resize(200, 120);
  form.SetThemedBackground(true);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Two grabs at one size must call the painter once; only the new size calls it again. The
  // background is therefore kept between paints.
  form.grab();
  form.grab();
  form.resize(260, 150);
  const QImage image = form.grab().toImage();
  SetDialogBackgroundPainter({});
  EXPECT_EQ(painted, (std::vector<QSize>{{200, 120}, {260, 150}})) << "made once per size";
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::darkCyan));
}

TEST(BusyCursorTest, TheCursorComesBackOnEveryPath)
{
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  try {
    TBusyCursor busy;
    {
      // Override cursors form a stack: the end of the inner object must uncover the outer wait
      // cursor, not the normal one. The throw then checks that unwinding removes the outer one as
      // well.
      TBusyCursor nested;
      EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    throw Exception("The page cannot be drawn");
  } catch (const Exception&) {
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WebAddressTest, OnlyWebAddressesAreOpened)
{
  test::TUrlRecorder https("https"), file("file"), mail("mailto");
  EXPECT_TRUE(OpenWebAddress(QUrl("https://vantrel.org/help")));
  ASSERT_EQ(https.Urls.size(), 1u);

  // Other schemes and an address without a scheme are refused with a message. The file and mailto
  // recorders must stay empty, which shows that nothing was passed on.
  for (const char* address : {"file:///etc/passwd", "mailto:someone@vantrel.org", "javascript:alert(1)", "relative/path"}) {
    QString shown;
    test::AnswerNextModal([&](QWidget& window) {
      shown = window.findChildren<QLabel*>().back()->text();
      QTest::keyClick(&window, Qt::Key_Return);
    });
    EXPECT_FALSE(OpenWebAddress(QUrl(address))) << address;
    EXPECT_TRUE(shown.startsWith("This is not a web address: ")) << shown.toStdString();
  }
  EXPECT_TRUE(file.Urls.empty());
  EXPECT_TRUE(mail.Urls.empty());
}

TEST(LinkLabelTest, AClickOpensTheTargetNotTheCaption)
{
  test::TUrlRecorder https("https");
  QLabel label("https://elsewhere.invalid/");
  MakeLinkLabel(label, QUrl("https://vantrel.org/contact"));
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  // The caption and the activated link both name another address, yet the target given to
  // MakeLinkLabel is the one opened.
  emit label.linkActivated("https://elsewhere.invalid/");
  ASSERT_EQ(https.Urls.size(), 1u);
  EXPECT_EQ(https.Urls[0], QUrl("https://vantrel.org/contact"));
}

TEST(AboutBoxTest, TheVersionLineAndTheInformationLine)
{
  struct Case { TProgramVersion version; const char* line; };
  // The second number is padded to two digits, so 1 becomes "01" while 123 stays. The third is
  // left out when it is 0, and the last follows after five spaces.
  const Case cases[] = {
      {{0, 1, 0, 0}, "Version 0.01     0"},
      {{2, 5, 3, 117}, "Version 2.05.3     117"},
      {{1, 123, 0, 9}, "Version 1.123     9"},
  };
  for (const Case& c : cases) EXPECT_EQ(VersionLine(c.version), c.line);

  // Builds a new box for each call, so that it takes up the text set at that moment. The search
  // before && guards the isVisible call against a null label.
  const auto infoShown = [] {
    TAboutBox box;
    box.show();
    return test::FindByText<QLabel>(box, "Licensed to the test suite") &&
           test::FindByText<QLabel>(box, "Licensed to the test suite")->isVisible();
  };
  EXPECT_FALSE(infoShown());
  SetAboutInfoText("Licensed to the test suite");
  EXPECT_TRUE(infoShown());
  SetAboutInfoText("");

  test::AnswerNextModal([](QWidget& window) {
    EXPECT_NE(test::FindByText<QLabel>(window, QString::fromStdString(VersionLine(ProgramVersion()))), nullptr);
    QTest::keyClick(&window, Qt::Key_Escape);
  });
  ShowAboutBox();
}

} // namespace
} // namespace vt
