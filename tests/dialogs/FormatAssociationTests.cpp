/*
 * Covers the way from a file filter to registered formats. The first test checks how
 * FormatsOfFilter splits a filter and what the form makes of the result. The second runs the whole
 * dialog against associations in a temporary folder, with a first OK that fails and a second that
 * succeeds.
 */
#include "dialogs/FormatAssociation.h"

#include "tests/support/WidgetTestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vt {
namespace {

TEST(FormatAssociationDialog, OneBoxPerPatternOfTheFilter)
{
  // The extensions come from the patterns in parentheses: jpeg stands there but not in the part
  // after the bar. That gives vtl, then png (lower-cased), jpg and jpeg. The icons 3 and 7 go by
  // filter entry, so the last three share 7.
  const std::vector<TFileFormat> formats =
      FormatsOfFilter("Diagram (*.vtl)|*.vtl|Pictures (*.PNG, *.jpg;*.jpeg)|*.png;*.jpg|", {3, 7});
  ASSERT_EQ(formats.size(), 4u);
  EXPECT_EQ(formats[0].Extension, "vtl");
  EXPECT_EQ(formats[0].Description, "Diagram");
  EXPECT_EQ(formats[0].IconIndex, 3);
  EXPECT_EQ(formats[1].Extension, "png");
  EXPECT_EQ(formats[3].Extension, "jpeg");
  EXPECT_EQ(formats[3].Description, "Pictures");
  EXPECT_EQ(formats[3].IconIndex, 7);

  TFormatAssociateForm form(formats, true);
  EXPECT_EQ(form.FormatBoxes()[1]->text(), "Pictures (*.png)");
  EXPECT_EQ(form.CancelButton()->text(), "Skip");
  EXPECT_TRUE(form.DescriptionBox()->isChecked());
  TFormatAssociateForm single({formats[0]}, false);
  // Children of a hidden window are not visible either; without show() the next check would hold
  // for any button.
  single.show();
  EXPECT_FALSE(test::FindByText<QPushButton>(single, "Select all")->isVisible()) << "nothing to select among";
  EXPECT_EQ(single.CancelButton()->text(), "Cancel");
}

TEST(FormatAssociationDialog, OKRegistersTheTickedFormatsOrSaysWhatFailed)
{
  QTemporaryDir home;
  const TDesktopAssociations associations({home.filePath("data"), home.filePath("config")}, "/usr/bin/Vantrel",
                                          "/usr/bin/vantrel-thumbnailer");
  QDir().mkpath(home.filePath("config"));
  QFile list(associations.MimeApplicationsFile());
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.close();
  // An existing list that cannot be written makes the first OK fail.
  QFile::setPermissions(associations.MimeApplicationsFile(), QFileDevice::ReadOwner);

  QString reported;
  bool stayedOpen = false;
  test::AnswerNextModal([&](QWidget& window) {
    auto& form = static_cast<TFormatAssociateRegisterForm&>(window);
    EXPECT_TRUE(form.FormatBoxes()[0]->isChecked()) << "everything is ticked after an installation";
    form.FormatBoxes()[1]->setChecked(false);
    // Nested, because the click on OK blocks until the message is answered.
    test::AnswerNextModal([&](QWidget& message) {
      for (const QLabel* label : message.findChildren<QLabel*>()) reported += label->text();
      static_cast<QDialog&>(message).accept();
    });
    form.OKButton()->click();
    // Read here, between the two clicks, since the successful second OK closes the form.
    stayedOpen = form.isVisible();
    QFile::setPermissions(associations.MimeApplicationsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    form.OKButton()->click();
  });
  EXPECT_TRUE(AssociateFileFormats(ProgramFormatsFilter(), {0, 0}, true, true, associations));
  EXPECT_TRUE(reported.contains("the file is read-only")) << reported.toStdString();
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(associations.IsAssociated({"vtl", "Diagram", 0}));
  // Its box was unticked above.
  EXPECT_FALSE(associations.IsAssociated({"vtp", "Diagram template palette", 0}));
}

} // namespace
} // namespace vt
