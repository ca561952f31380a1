// The text search: which objects match, the order in which the document is walked, a document that changes
// under a running search, and Find text in the main window.
#include "MainWindowFixture.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/DiagramTextSearch.h"
#include "editor/FindTextCommand.h"
#include "editor/FindTextDialog.h"
#include "model/DiagramContainer.h"
#include "objects/GroupObject.h"
#include "objects/RectangleObject.h"
#include "objects/TextObject.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vt::test {
namespace {

std::unique_ptr<TBaseObject> Text(const std::string& text, const std::string& name = {})
{
  auto object = std::make_unique<TTextObject>(text);
  if (!name.empty()) object->Name = name;
  return object;
}

std::unique_ptr<TBaseObject> Group(std::vector<std::unique_ptr<TBaseObject>> members, const std::string& name)
{
  auto group = std::make_unique<TGroupObject>();
  for (auto& member : members) group->Members.AddObject(std::move(member));
  group->Name = name;
  return group;
}

template <class... Objects>
std::vector<std::unique_ptr<TBaseObject>> List(Objects... objects)
{
  std::vector<std::unique_ptr<TBaseObject>> list;
  (list.push_back(std::move(objects)), ...);
  return list;
}

struct TMatchCase {
  const char* Text;  // Windows-1252 with markup
  const char* Search;
  bool MatchCase;
  bool Matches;
};

TEST(TextMatches, ComparesThePlainTextWithOrWithoutCase)
{
  const TMatchCase cases[] = {
      {"ABC", "abc", false, true},
      {"ABC", "abc", true, false},
      {"abc", "ABC", false, true},
      {"xabcx", "abc", true, true},
      {"a\\Bb\\bc", "abc", true, true},             // codes are not text
      {"\\CFF0000red", "FF0000", false, false},
      {"\\CFF0000red", "RED", false, true},
      {"Hover me\\NA note", "note", false, false},  // the note is not shown text
      {"a\\\\b", "a\\b", true, true},               // an escaped backslash is one
      {"\xC4rger", "\xC3\xA4RGER", false, true},    // Windows-1252 text, the search text in UTF-8
      {"Stra\xDF" "e", "STRASSE", false, true},     // upper case by the locale's rules
      {"abc", "abd", false, false},
  };
  for (const TMatchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Text << " / " << c.Search << (c.MatchCase ? " with case" : ""));
    EXPECT_EQ(TextMatches(TTextObject(c.Text), QString::fromUtf8(c.Search), c.MatchCase), c.Matches);
  }
}

TEST(TextMatches, AGroupMatchesThroughAnyOfItsMembers)
{
  auto inner = Group(List(TRectangleObject().CreateFrom(nullptr), Text("deep Valid?")), "inner");
  const auto outer = Group(List(Text("other"), std::move(inner)), "outer");
  EXPECT_TRUE(TextMatches(*outer, QStringLiteral("valid"), false));
  EXPECT_FALSE(TextMatches(*outer, QStringLiteral("invalid"), false));
  EXPECT_FALSE(TextMatches(TGroupObject(), QStringLiteral("x"), false));
}

struct TFound {
  int Page;
  int Layer;
  std::string Name;
  friend bool operator==(const TFound&, const TFound&) = default;
  friend std::ostream& operator<<(std::ostream& out, const TFound& f)
  {
    return out << "{" << f.Page << ", " << f.Layer << ", " << f.Name << "}";
  }
};

// The stencil holds "abc stencil"; page 1 has two layers, page 2 none, page 3 a group with a match inside.
class DiagramTextSearchTest : public testing::Test {
protected:
  void SetUp() override
  {
    document_.GlobalLayer->AddObject(Text("abc", "stencil"));
    TDiagramPage& first = *document_[0];
    first[0]->AddObject(Text("ABC", "first"));
    first[0]->AddObject(Text("nothing", "none"));
    first[0]->AddObject(Text("xabcx", "second"));
    first.Add(std::make_unique<TDiagramLayer>());
    first[1]->AddObject(Text("abc", "upper layer"));
    document_.Add(std::make_unique<TDiagramPage>());
    auto third = std::make_unique<TDiagramPage>();
    third->Reset(nullptr);
    (*third)[0]->AddObject(Group(List(TRectangleObject().CreateFrom(nullptr), Text("in abc")), "group"));
    document_.Add(std::move(third));
  }

  std::vector<TFound> AllMatches(TDiagramTextSearch& search)
  {
    std::vector<TFound> found;
    while (const std::optional<TTextSearchMatch> match = search.FindNext()) {
      found.push_back({match->PageIndex, match->LayerIndex, match->Object->Name});
      if (found.size() > 20) break;
    }
    return found;
  }

  TDiagramContainer document_;
};

TEST_F(DiagramTextSearchTest, WalksTheStencilFirstThenEveryPageAndLayerAndStartsOver)
{
  TDiagramTextSearch search(document_, false, QStringLiteral("abc"));
  const std::vector<TFound> expected{
      {0, -1, "stencil"}, {0, 0, "first"}, {0, 0, "second"}, {0, 1, "upper layer"}, {2, 0, "group"}};
  EXPECT_EQ(AllMatches(search), expected);
  EXPECT_EQ(AllMatches(search), expected) << "after the end, the search begins again with the stencil";

  TDiagramTextSearch withCase(document_, true, QStringLiteral("ABC"));
  EXPECT_EQ(AllMatches(withCase), (std::vector<TFound>{{0, 0, "first"}}));
}

TEST_F(DiagramTextSearchTest, ADocumentThatChangesUnderTheSearchIsWalkedSafely)
{
  TDiagramTextSearch search(document_, false, QStringLiteral("abc"));
  search.FindNext();
  ASSERT_EQ(search.FindNext()->Object->Name, "first");
  // The layer loses its objects, the one found among them: the search goes on with the next layer.
  (*document_[0])[0]->Clear();
  EXPECT_EQ(search.FindNext()->Object->Name, "upper layer");

  // A page before the one searched goes: every index behind it has moved, so the search starts over.
  ASSERT_EQ(search.FindNext()->Object->Name, "group");
  document_.Delete(0);
  EXPECT_EQ(search.FindNext()->Object->Name, "stencil");
  EXPECT_EQ(search.FindNext()->Object->Name, "group");

  // Another document in the same container.
  document_.New();
  (*document_[0])[0]->AddObject(Text("abc", "new"));
  EXPECT_EQ(search.FindNext()->Object->Name, "new") << "the stencil was emptied, the new page is searched";
  EXPECT_FALSE(search.FindNext());
}

// Find text in the main window, on a document of two pages: the stencil holds "Stencil text", page 2 a
// group with "Valid?" among its members above a plain text "valid".
class FindTextWindowTest : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    TDiagramContainer document;
    document.GlobalLayer->AddObject(Text("Stencil text", "stencil"));
    auto second = std::make_unique<TDiagramPage>();
    second->Reset(nullptr);
    TDiagramLayer& layer = *(*second)[0];
    layer.AddObject(Text("valid", "plain"));
    auto group = Group(List(TRectangleObject().CreateFrom(nullptr), Text("\\BValid?\\b")), "decision");
    group->Bounds = {400000, 600000, 450000, 650000};
    layer.AddObject(std::move(group));
    document.Add(std::move(second));
    const QString path = PathInFolder("find.vtl");
    document.SaveToFile(QFile::encodeName(path).toStdString());
    ASSERT_NE(Start({path}), nullptr);
  }

  TFindTextCommand& Find() { return Window().FindText(); }
  std::string ActiveName() { return Window().ActiveObject() ? Window().ActiveObject()->Name : "none"; }
};

TEST_F(FindTextWindowTest, FindNextSelectsEachMatchOnItsPageAndLayerAndSaysWhenThereIsNoMore)
{
  // A step on page 1 that a jump to another layer must not leave behind to undo.
  Window().Interaction().RecordUndoStep(QStringLiteral("move"), false);
  Window().Actions()["FindTextAction"]->trigger();
  TFindTextDialog* dialog = Find().Dialog();
  ASSERT_TRUE(dialog && dialog->isVisible());
  EXPECT_FALSE(dialog->FindNextButton()->isEnabled()) << "nothing to find yet";
  QTest::keyClicks(dialog->TextBox(), "Valid");
  dialog->MatchCaseBox()->setChecked(true);
  ASSERT_TRUE(dialog->FindNextButton()->isEnabled());

  dialog->FindNextButton()->click();
  EXPECT_EQ(Window().ActivePageIndex(), 1);
  EXPECT_EQ(Window().ActiveLayerIndex(), 0);
  EXPECT_EQ(ActiveName(), "decision") << "a match inside a group selects the group";
  EXPECT_TRUE(Window().ActiveObject()->Selected);
  EXPECT_FALSE(Window().Interaction().Undo().History().CanUndo());

  Prompts().Answers.push_back(mrOk);
  dialog->FindNextButton()->click();
  EXPECT_EQ(Prompts().Questions, QStringList{QStringLiteral("Text not found")});
  EXPECT_EQ(Find().TextSearch(), nullptr);

  // The next search starts again from the beginning; without case the plain text matches too.
  dialog->MatchCaseBox()->setChecked(false);
  dialog->FindNextButton()->click();
  EXPECT_EQ(ActiveName(), "plain");
  EXPECT_EQ(Find().TextSearch()->MatchCase(), false);
}

TEST_F(FindTextWindowTest, TheStencilIsSearchedFirstAndChoosingTheCommandAgainStartsOver)
{
  Find().FindNext(QStringLiteral("text"), false);
  EXPECT_EQ(Window().ActiveLayerIndex(), GlobalStencilLayerIndex);
  EXPECT_EQ(Window().ActivePageIndex(), 0) << "the page stays";
  EXPECT_EQ(ActiveName(), "stencil");
  Window().Actions()["FindTextAction"]->trigger();
  EXPECT_EQ(Find().TextSearch(), nullptr);
  Find().FindNext(QStringLiteral("text"), false);
  EXPECT_EQ(ActiveName(), "stencil");
}

} // namespace
} // namespace vt::test
