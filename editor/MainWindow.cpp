#include "editor/MainWindow.h"

#include "editor/Actions.h"
#include "editor/canvas/CanvasInteraction.h"
#include "editor/canvas/CanvasView.h"
#include "editor/ClipboardCommands.h"
#include "editor/CommandParts.h"
#include "editor/DialogBackground.h"
#include "editor/ExportCommands.h"
#include "editor/FindTextCommand.h"
#include "editor/GuardedCommand.h"
#include "editor/Icons.h"
#include "editor/ObjectTree.h"
#include "editor/OutputPrompts.h"
#include "editor/PageCommands.h"
#include "editor/PaletteFolders.h"
#include "editor/PixmoraCoupling.h"
#include "editor/PrintCommands.h"
#include "editor/PropertyButtons.h"
#include "editor/PropertyEditRequest.h"
#include "editor/recovery/AutoSave.h"
#include "editor/SpellCheckCommand.h"
#include "editor/StatusBar.h"
#include "editor/TemplateCommands.h"
#include "editor/TemplateDrop.h"
#include "editor/TemplatePanel.h"
#include "editor/TextCommands.h"
#include "editor/ToolBar.h"
#include "editor/UserPrompts.h"
#include "dialogs/FormatAssociation.h"
#include "expr/ExpressionEval.h"
#include "imaging/ImageDLLFolders.h"
#include "platform/QtColor.h"
#include "services/LanguageSelector.h"
#include "services/Settings.h"
#include "services/UiText.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTimer>

// The icons live in the library's resources, which a static library must register itself.
static void InitEditorResources() { Q_INIT_RESOURCE(editor); }

namespace vt {

namespace {

constexpr int TreeDesignWidth = 160;
constexpr int PaletteDesignWidth = 184;

// Channel-wise average of two colours, each channel rounded (halves to even, as every conversion here).
QColor Average(const QColor& a, const QColor& b)
{
  const auto mid = [](int x, int y) { return static_cast<int>(std::lrint((x + y) / 2.0)); };
  return QColor(mid(a.red(), b.red()), mid(a.green(), b.green()), mid(a.blue(), b.blue()));
}

} // namespace

TMainForm::TMainForm(TProgramSetup& settings, TStartRequest start, std::unique_ptr<TUserPrompts> prompts)
    : settings_(settings), start_(std::move(start)), prompts_(prompts ? std::move(prompts) : CreateDialogPrompts()),
      applicationTitle_(QStringLiteral("Vantrel")), files_(state_, *this, *this, *prompts_),
      actions_(new TEditorActions(this)), idleTimer_(new QTimer(this))
{
  InitEditorResources();
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(applicationTitle_);
  setWindowIcon(ApplicationIcon());
  idleTimer_->setSingleShot(true);
  idleTimer_->setInterval(0);
  connect(idleTimer_, &QTimer::timeout, this, [this] {
    if (uiStateDirty_) UpdateUiState();
  });
  BuildLayout();
  ConnectRecovery();
  interaction_ = new TCanvasInteraction({*this, *this, *canvas_, *actions_, *statusBar_, *toolBar_->ZoomBox(), state_,
                                         editorOptions_, defaultProperties_, *prompts_});
  // The object tree first: every other part may change the active object or layer, which the tree follows.
  ConnectToolCommands();
  ConnectFileCommands();
  new TTextCommands({*this, *this, *actions_, *interaction_, *canvas_, *prompts_}, this);
  new TPageCommands({*this, state_, *this, *actions_, files_, *interaction_, editorOptions_, *prompts_}, this);
  clipboard_ = new TClipboardCommands(
      {*this, *this, *actions_, *interaction_, *canvas_, editorOptions_, *prompts_, imagePath_}, this);
  templateCommands_ = new TTemplateCommands({*this, *this, *actions_, files_, *interaction_, *templatePanel_, *statusBar_,
                                             settings_, *prompts_, palettePath_, InstalledPaletteFolder(),
                                             [this](TBaseObject& templ) {
                                               TPropertyEditRequest request;
                                               request.Object = &templ;
                                               request.RecordUndoStep = false;
                                               return EditProperties(request);
                                             }},
                                            this);
  new TTemplateDrop({*this, *this, *canvas_, *interaction_, *templatePanel_, editorOptions_, *prompts_}, this);
  ConnectObjectCommands();
  new TSpellCheckCommand({*this, *this, *actions_, *interaction_, *canvas_, settings_, editorOptions_, *prompts_}, this);
  ConnectViewCommands();
  ConnectOutputCommands();
  ConnectHelpCommands();
  ConnectOptionsCommand();
  ConnectPropertyCommands();
  (*actions_)["MouseEditAction"]->setChecked(true);
}

TMainForm::~TMainForm()
{
  if (firstShown_) SaveSettings();
}

void TMainForm::BuildLayout()
{
  menus_ = BuildMenus(*menuBar(), *actions_, this);
  toolBar_ = new TEditorToolBar(*actions_, menus_.RecentFilesMenu, this);
  addToolBar(toolBar_);
  statusBar_ = new TEditorStatusBar(this);
  setStatusBar(statusBar_);
  statusBar_->SetPanelMenus(menus_.LayerMenu, menus_.PageMenu);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setObjectName(QStringLiteral("Splitter1"));
  splitter_->setOpaqueResize(true);
  splitter_->setChildrenCollapsible(false);

  treeView_ = new TObjectTreeView(splitter_);
  treeView_->setObjectName(QStringLiteral("TreeView"));
  treeView_->setHeaderHidden(true);
  treeView_->setMinimumWidth(1);
  treeView_->setContextMenuPolicy(Qt::CustomContextMenu);

  canvas_ = new TCanvasView([this] { return CanvasScene(); }, splitter_);
  canvas_->CanvasFrame()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(canvas_->CanvasFrame(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menus_.CanvasMenu->popup(canvas_->CanvasFrame()->mapToGlobal(at)); });
  connect(treeView_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { menus_.CanvasMenu->popup(treeView_->viewport()->mapToGlobal(at)); });

  templatePanel_ = new TTemplatePanel(palette_, splitter_);
  templatePanel_->setStatusTip(UiText("Template palette - drag objects from here to diagram"));
  templatePanel_->setToolTip(templatePanel_->statusTip());

  splitter_->addWidget(treeView_);
  splitter_->addWidget(canvas_);
  splitter_->addWidget(templatePanel_);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setStretchFactor(2, 0);
  splitter_->setSizes({TreeDesignWidth, 800, PaletteDesignWidth});
  // The status bar's position panel is as wide as the palette.
  connect(splitter_, &QSplitter::splitterMoved, this,
          [this] { statusBar_->SetPositionPanelWidth(templatePanel_->width()); });
  setCentralWidget(splitter_);
  resize(1000, 700);
}

bool TMainForm::event(QEvent* event)
{
  // Hints of menu entries, buttons and panels go to the first status panel.
  if (event->type() == QEvent::StatusTip) {
    statusBar_->SetPanelText(TEditorStatusBar::HintPanel, static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  // Keys reach the window while it is active, not the control that last had the focus.
  if (event->type() == QEvent::WindowActivate) TakeFocusFromControls();
  if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
    statusBar_->SetPositionPanelWidth(templatePanel_->width());
  }
  return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent* event)
{
  QMainWindow::showEvent(event);
  if (firstShown_) return;
  firstShown_ = true;
  FirstShow();
}

void TMainForm::FirstShow()
{
  // The descriptions of the evaluator's functions were taken before the language was loaded.
  if (TranslationActive()) ResetSymbolTable(GlobalSymbolTable());
  RegisterDialogBackground();
  const TPixmoraCoupling pixmora = CoupleWithPixmora(ToQString(ProgramFolder()));
  pixmoraFolder_ = pixmora.Folder;
  imagePath_ = pixmora.ImagePath;
  LoadImagePlugins();
  // The reminder is shown on a first start too, when no settings exist yet; over the window once that is
  // on screen.
  if (settings_.ReadBoolDefault(SettingKey::ShowPleaseSupport, SettingDefault::ShowPleaseSupport)) {
    QTimer::singleShot(0, this, [this] { ShowSupportReminder(); });
  }
  ReadWindowSettings();
  ApplyPanelColours();
  canvas_->ViewContext().ScaleX = canvas_->ViewContext().ScaleY = canvas_->ScreenScale();
  canvas_->ViewContext().Mode = rmEditing;
  SetDefaultProperties();
  templatePanel_->SetView(canvas_->ScreenScale(), &canvas_->DocumentFont());
  templateCommands_->LoadStartPalette();
  setAcceptDrops(true);
  // The document made with the window is not on screen until the start request has set up the view. The
  // request runs once the window is on screen, so that what it says (a file that cannot be read) appears
  // over the window.
  if (state_.ActivePageIndex < 0) {
    RebuildRecentFilesMenu();
    files_.New();
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { CarryOutStartRequest(); }); });
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { OfferRecovery(); }); });
  }
  MarkUiStateDirty();
}

void TMainForm::ReadWindowSettings()
{
  RestoreWindowPlacement(*this, settings_);
  LoadDesignerSetup(editorOptions_, settings_);
  const int treeWidth = std::max(1, settings_.ReadIntegerDefault(SettingKey::TreeWidth, TreeDesignWidth));
  SetFirstPaneWidth(*splitter_, treeWidth);
  (*actions_)["ShowTreeAction"]->setChecked(treeWidth > 1);
  recentFiles_.Load(ToQString(settings_.ReadStringDefault(SettingKey::RecentFileList, SettingDefault::RecentFileList)));
  palettePath_ = ToQString(settings_.ReadStringDefault(SettingKey::PalettePath, DefaultUserPaletteFolder().toStdString()));
}

void TMainForm::ApplyPanelColours()
{
  // The surround of the page: the colour the desktop gives selected items, softened towards a neutral
  // grey so that the page stands out; the palette is halfway between that and white.
  const QColor surround = Average(palette().color(QPalette::Mid),
                                  Average(palette().color(QPalette::Highlight), palette().color(QPalette::Window)));
  canvas_->SetSurroundColor(ToTColor(surround));
  QWidget* frame = templatePanel_->Frame();
  QPalette paletteColours = frame->palette();
  paletteColours.setColor(QPalette::Window, Average(surround, Qt::white));
  frame->setPalette(paletteColours);
  templatePanel_->viewport()->setPalette(paletteColours);
}

TCanvasScene TMainForm::CanvasScene()
{
  TCanvasScene scene;
  scene.Document = &state_.Document();
  scene.ActivePageIndex = state_.ActivePageIndex;
  scene.ActiveLayerIndex = state_.ActiveLayerIndex;
  scene.Preview = (*actions_)["PrintPreviewAction"]->isChecked();
  scene.Surround = canvas_->SurroundColor();
  scene.ShowGrid = editorOptions_.ShowGrid;
  scene.ShowLinkPoints = interaction_ && interaction_->ShowLinkPoints();
  scene.GridX = editorOptions_.GridX;
  scene.GridY = editorOptions_.GridY;
  return scene;
}

void TMainForm::SetDefaultProperties()
{
  // The style of objects drawn with the mouse: a quarter-millimetre black line, white fill, black text,
  // square corners, no marker at the start and an arrow at the end.
  const std::pair<int, int32_t> values[] = {{piLineWidth, 666}, {piLineColor, 0},    {piFillColor, 0xFFFFFF},
                                            {piTextColor, 0},   {piCornerRadius, 0}, {piLineStart, 512},
                                            {piLineEnd, 563}};
  for (const auto& [id, value] : values) defaultProperties_.SetProperty(id, TPropertyValue::Integer(value));
  UpdatePropertyButtons();
}

void TMainForm::CarryOutStartRequest()
{
  // After an installation: the language, then the file formats, all ticked, which the user may skip.
  if (start_.Kind == TStartRequest::FirstRun) {
    ShowLanguageSelector(false);
    AssociateFileFormats(ProgramFormatsFilter(), {0, 0}, true, true);
  }
  // The new document is already on screen.
  if (start_.Kind == TStartRequest::Document) files_.OpenFile(start_.DocumentPath);
  if (!start_.PalettePath.isEmpty() && templateCommands_->LoadPaletteFile(start_.PalettePath) &&
      start_.Kind == TStartRequest::Palette) {
    templateCommands_->UsePaletteFolderOf(start_.PalettePath);
  }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
  if (files_.CloseQuery()) {
    autoSave_->DocumentClosed();
    event->accept();
  } else {
    event->ignore();
  }
}

void TMainForm::SaveSettings()
{
  SaveDesignerSetup(editorOptions_, settings_);
  settings_.WriteInteger(SettingKey::TreeWidth, std::max(1, splitter_->sizes().value(0, 1)));
  settings_.WriteString(SettingKey::RecentFileList, recentFiles_.Stored().toStdString());
  settings_.WriteString(SettingKey::PalettePath, palettePath_.toStdString());
  SaveWindowPlacement(*this, settings_);
}

void TMainForm::ApplyDocumentSettings()
{
  const TDiagramContainer& document = state_.Document();
  if (!document.FontName.empty()) {
    canvas_->SetDocumentFont(document.FontName, document.FontSize);
  } else {
    canvas_->SetDocumentFont("Arial", 10);
  }
  (*actions_)["ObjectShadowsAction"]->setChecked(document.Shadows);
  // The palette's text takes the document's font too.
  templatePanel_->InvalidatePalette();
}

void TMainForm::TakeFocusFromControls() { ReturnFocusToWindow(*this); }

} // namespace vt
