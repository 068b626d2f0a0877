/*
 * Builds the main window and joins its parts: the document and its markup, the editing surface,
 * the toolbar, the tabbed panels, the menus and the status bar. The constructor makes the parts in
 * order of dependence, and most are then reached through menu actions and signals. Geometry passes
 * through applyResizeRule, where the side panels take their share before the surface gets the
 * rest. Tag colouring passes through HighlightTags, which obeys the html flag that the highlight
 * button sets. Closing first asks documentFiles_ whether the document may be dropped.
 */
#include "app/form1.h"

#include "app/documentfiles.h"
#include "app/documentstatus.h"
#include "app/editcommands.h"
#include "app/elementcommands.h"
#include "app/declarationstatus.h"
#include "app/encodingcommands.h"
#include "app/garblerepair.h"
#include "app/largecolouring.h"
#include "app/markupcheck.h"
#include "app/markupcolouring.h"
#include "app/networkpermission.h"
#include "app/nontextbar.h"
#include "app/ownwindowreturn.h"
#include "app/preview.h"
#include "app/printcommands.h"
#include "app/recentfiles.h"
#include "app/recoverycopy.h"
#include "app/regionkeys.h"
#include "app/sandboxfield.h"
#include "app/searchcommands.h"
#include "app/sitefolder.h"
#include "app/sitetools.h"
#include "app/siteview.h"
#include "app/spellcheck.h"
#include "app/splitview.h"
#include "app/tagclosing.h"
#include "app/tagmarks.h"
#include "app/statefolders.h"
#include "app/templatestab.h"
#include "app/typingmarkupcheck.h"
#include "app/typographycommand.h"
#include "app/viewsettings.h"
#include "app/windowplacement.h"
#include "app/windowsession.h"
#include "app/windowtitle.h"
#include "core/dialogs/propertybag.h"
#include "core/document/document.h"
#include "core/document/programpath.h"
#include "core/document/startupdocument.h"
#include "core/layout/controlnames.h"
#include "core/layout/designfont.h"
#include "core/layout/mainlayout.h"
#include "core/layout/twips.h"
#include "core/markup/documentmarkup.h"
#include "dialogs/commondialog.h"
#include "dialogs/dialogparts.h"
#include "dialogs/epcmdlg.h"
#include "dialogs/frmabout.h"
#include "dialogs/frmsearch.h"
#include "dialogs/sitepanel.h"
#include "dialogs/markuppanel.h"
#include "dialogs/themedicon.h"
#include "editor/keptselection.h"
#include "editor/markupcompletion.h"
#include "editor/markuphints.h"
#include "editor/richtextbox.h"
#include "editor/waitcursor.h"
#include "palette/palette.h"
#include "palette/scriptpanel.h"
#include "wizards/frmmaster1.h"
#include "wizards/frmmaster2.h"
#include "wizards/frmmaster3.h"

#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <optional>

namespace {

struct TabCaption {
    const char *caption;
    const char *spokenName = nullptr; // where the caption is not Russian
};
// The index ties a caption to its button, its panel and its Ctrl+digit key. The constructor fills
// panels 6 and 7 by number with the scripts and the templates, so moving a caption means changing
// those numbers too.
const std::array<TabCaption, Form1::tabCount> tabCaptions{{
    {"Общие"}, {"Специальные"}, {"Эффекты"}, {"Таблицы"}, {"Формы"}, {"Свойства"},
    {"JavaScript", "Скрипты JavaScript"}, {"Шаблоны"},
}};

// Puts a control at its designed place.
void placeAsDesigned(QWidget *control)
{
    const ControlPlace *place = mainWindowPlace(control->objectName());
    Q_ASSERT_X(place, "placeAsDesigned", "a control without a designed place");
    control->setGeometry(Twips::toPixels(place->twips));
}

// The object name has to be set before placeAsDesigned runs, because the designed place is looked
// up by that name. The tool tip doubles as the accessible name, since the button shows only an
// icon.
QPushButton *createToolButton(QWidget *parent, const char *name, const char *icon,
                              const QString &toolTip, bool toggle)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(ThemedIcon::fromSvg(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    button->setIconSize(QSize(28, 28));
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setCheckable(toggle);
    // A click leaves the keyboard focus in the editing surface.
    button->setFocusPolicy(Qt::TabFocus);
    placeAsDesigned(button);
    return button;
}

} // namespace

// The order of construction matters: later parts take earlier ones by pointer or reference, and
// many get the whole window and may ask it for its members. Objects given this window or a child
// of it as parent are deleted with it by Qt, which is why many are created without being kept.
Form1::Form1(QWidget *parent)
    : QMainWindow(parent)
    , document_(new Document(this))
    , markup_(new DocumentMarkup(*document_, this))
{
    setObjectName(QStringLiteral("Form1"));
    auto *title = new WindowTitle(this, document_);
    setWindowIcon(QIcon(QStringLiteral(":/icons/tessarin.svg")));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    const ToolButtons buttons = createToolbar(client);
    // Kept because HighlightTags has to release this button when the user declines to colour a
    // large text.
    check1_ = buttons.check1;
    createTabs(client);

    richTextBox_ = new RichTextBox(document_, client);
    nonTextBar_ = new NonTextBar(richTextBox_, client);
    connect(nonTextBar_, &NonTextBar::shownChanged, this, &Form1::applyResizeRule);
    webBrowser_ = new QWidget(client);
    webBrowser_->setObjectName(QStringLiteral("WebBrowser1"));
    webBrowser_->hide();

    createDialogs(client);
    documentFiles_ = new DocumentFiles(*this, commonDialog1_, this);
    connect(documentFiles_, &DocumentFiles::loading, title, &WindowTitle::showLoading);
    preview_ = new Preview(*this, *documentFiles_, buttons.check2, webBrowser_, this);
    splitView_ = new SplitView(*this, buttons.check3, this);
    connect(this, &Form1::textAdded, splitView_, &SplitView::textAdded);
    connect(richTextBox_, &RichTextBox::textInserted, splitView_, &SplitView::textAdded);
    editCommands_ = new EditCommands(*this, std::make_unique<SystemClipboard>(), this);
    // The lambda opens a further window and hands back that window's own search commands, which
    // exist by then because the constructor has run to its end.
    searchCommands_ = new SearchCommands(
        *this, *documentFiles_, [] { return openWindow()->searchCommands_; }, this);
    encodingCommands_ = new EncodingCommands(*this, *documentFiles_, this);
    siteFolder_ = new SiteFolder(*document_, this);
    siteView_ = new SiteView(*this, *documentFiles_, *siteFolder_, [](const QString &path) { openWindow(path); }, this);
    recoveryCopy_ = new RecoveryCopy(*document_, StateFolders::recovery(), this);
    connect(documentFiles_, &DocumentFiles::changesDiscarded, recoveryCopy_, &RecoveryCopy::remove);
    // An empty reason takes the message away again; any other text is shown as the cause of the
    // failed copy.
    connect(recoveryCopy_, &RecoveryCopy::writeFailed, this, [this](const QString &reason) {
        if (reason.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(QStringLiteral("Копия для восстановления не записана: ") + reason);
    });
    windowSession_ = new WindowSession(*this, *documentFiles_, *splitView_, this);
    // The menus come after the commands and views that attach themselves to them, and before the
    // checks and tools below, which are given menus_.tools or menus_.view.
    createMenus(client);
    markupCheck_ = new MarkupCheck(*this, this, menus_.tools, this);
    (new SiteTools(*this, *siteFolder_, std::bind_front(&SearchCommands::openMatch, searchCommands_), this))
        ->attachTo(menus_.tools);
    connect(markupCheck_, &MarkupCheck::panelShownChanged, this, &Form1::applyResizeRule);
    connect(siteView_, &SiteView::panelShownChanged, this, &Form1::applyResizeRule);
    spellCheck_ = new SpellCheck(*this, menus_.view, *editCommands_, this);
    new TypingMarkupCheck(*this, menus_.view, statusBar(), *editCommands_, this);
    new TagMarks(*this, this);
    new MarkupCompletion(richTextBox_, *markup_, this);
    new MarkupHints(richTextBox_, *markup_, this);
    connectToolbar(buttons);
    auto *status = new DocumentStatus(richTextBox_, statusBar(), this);
    connect(documentFiles_, &DocumentFiles::codePageTold, status, &DocumentStatus::showCodePageBasis);
    addSandboxField(statusBar());
    createDeclarationStatus();
    connect(new OwnWindowReturn(this), &OwnWindowReturn::returned, this,
            &Form1::recolourKeepingSelection);

    // The program's data folder, the startup document and the first tab's palette.
    ProgramPath = programDataPath();
    richTextBox_->setText(StartupDocument::text());
    // Checking the button emits toggled, which shows panel 0 through the connection made in
    // createTabs.
    tabs_[0]->setChecked(true);
    palette_ = new Palette(*this, {commonDialog1_, commonDialog2_, epCmDlg1_},
                           {panels_.begin(), panels_.end()}, this);
    scriptPanel_ = new ScriptPanel(*this, *palette_, panels_[6], this);
    menus_.file->addSeparator();
    (new TemplatesTab(*this, *documentFiles_, *palette_, panels_[7], this))->attachTo(menus_.file, menus_.tools);
    menus_.file->addSeparator();
    (new PrintCommands(*this, epCmDlg1_, this))->attachTo(menus_.file);
    // The first layout waits until the parts that applyResizeRule calls exist: siteView_,
    // nonTextBar_, markupCheck_ and splitView_. A call before these are built would go through an
    // unset pointer.
    applyResizeRule();
    for (QFrame *panel : panels_)
        panel->hide();
    panels_[0]->show();
    richTextBox_->setSelStart(StartupDocument::caret);
    // The tab order is gathered from the children the panels have at this moment, so it must
    // follow the palette, the script panel and the templates tab. A control added to a panel later
    // is not in the chain.
    orderFocus();
    createRegionKeys();

    const QSize minimum = Twips::toPixels(minimumOuterSizeTwips());
    setMinimumSize(minimum);
    setGeometry(QRect(Twips::toPixels(restoredPositionTwips),
                      Twips::toPixels(restoredOuterSizeTwips)));
    HighlightTags(richTextBox_);
    richTextBox_->setFocus();
}

Form1::~Form1() = default;

// Opens a further main window, with the startup text when the path is empty. The window has no
// parent and deletes itself on closing, so a caller must not delete it or hold the pointer beyond
// that.
Form1 *Form1::openWindow(const QString &path)
{
    auto *window = new Form1;
    window->setAttribute(Qt::WA_DeleteOnClose);
    WindowPlacement::show(window);
    // The zero timer lets the window be returned and the event loop take over before the file is
    // read. With the window as context, the call is dropped if the window is destroyed first.
    if (!path.isEmpty())
        QTimer::singleShot(0, window, [window, path] { window->documentFiles()->openFile(path); });
    return window;
}

Form1::ToolButtons Form1::createToolbar(QWidget *client)
{
    frame3_ = new QFrame(client);
    frame3_->setObjectName(QStringLiteral("Frame3"));
    placeAsDesigned(frame3_);
    frame4_ = new QFrame(client);
    frame4_->setObjectName(QStringLiteral("Frame4"));
    placeAsDesigned(frame4_);

    return {
        createToolButton(frame3_, "Command1", "new", QStringLiteral("Новый лист"), false),
        createToolButton(frame3_, "Command3", "open", QStringLiteral("Открыть"), false),
        createToolButton(frame3_, "Command2", "save", QStringLiteral("Сохранить"), false),
        createToolButton(frame4_, "Command4", "find", QStringLiteral("Поиск"), false),
        createToolButton(frame4_, "Check1", "highlight", QStringLiteral("Подсветить тэги"), true),
        createToolButton(frame4_, "Check2", "browser", QStringLiteral("Просмотреть в броузере"),
                         true),
        createToolButton(frame4_, "Check3", "split", QStringLiteral("Просмотр рядом"), true),
    };
}

// Connects the buttons to parts that exist only after the toolbar was made, hence a step of its
// own. Check3 is absent because SplitView received it in its constructor. Check1 is connected by
// clicked, so a setChecked from code does not run check1Click.
void Form1::connectToolbar(const ToolButtons &buttons)
{
    connect(buttons.command1, &QPushButton::clicked, documentFiles_, [this] { documentFiles_->newDocument(); });
    connect(buttons.command3, &QPushButton::clicked, documentFiles_, &DocumentFiles::open);
    connect(buttons.command2, &QPushButton::clicked, documentFiles_, &DocumentFiles::save);
    connect(buttons.command4, &QPushButton::clicked, this, &Form1::showFind);
    connect(buttons.check1, &QPushButton::clicked, this, &Form1::check1Click);
    connect(buttons.check2, &QPushButton::clicked, preview_, &Preview::toggle);
}

void Form1::createTabs(QWidget *client)
{
    // The panels are made before the strip because Qt stacks a later sibling above an earlier one.
    for (int k = 0; k < tabCount; ++k) {
        auto *panel = new QFrame(client);
        panel->setObjectName(controlArrayName("Frame2", k));
        panels_[std::size_t(k)] = panel;
    }
    // The strip lies over the top of the panels.
    tabStrip_ = new QFrame(client);
    tabStrip_->setObjectName(QStringLiteral("Frame1"));
    for (int k = 0; k < tabCount; ++k) {
        const TabCaption &caption = tabCaptions[std::size_t(k)];
        auto *tab = new QPushButton(QString::fromUtf8(caption.caption), tabStrip_);
        if (caption.spokenName)
            tab->setAccessibleName(QString::fromUtf8(caption.spokenName));
        tab->setObjectName(controlArrayName("Option1", k));
        tab->setCheckable(true);
        // Exclusive among the buttons of the same parent, tabStrip_, so checking one tab releases
        // the one before it.
        tab->setAutoExclusive(true);
        tab->setFont(DesignFont::comicSans(12));
        tab->setFocusPolicy(Qt::TabFocus);
        // The window's eventFilter adds what the button does not do itself: focus moves to the
        // text after a mouse click, and Enter chooses the tab.
        tab->installEventFilter(this);
        placeAsDesigned(tab);
        // Chosen from the keyboard, a tab shows its panel too; the focus stays.
        connect(tab, &QPushButton::toggled, this, [this, k](bool on) {
            if (on)
                showPanel(k);
        });
        // The digit keys have consecutive codes, so k = 0 gives Ctrl+1 and k = 7 gives Ctrl+8.
        // More than nine tabs would run past the digits.
        const QKeySequence keys(Qt::CTRL | Qt::Key(Qt::Key_1 + k));
        tab->setToolTip(keys.toString(QKeySequence::NativeText));
        connect(new QShortcut(keys, this), &QShortcut::activated, tab, [tab] { tab->setChecked(true); });
        tabs_[std::size_t(k)] = tab;
    }
}

void Form1::createDialogs(QWidget *client)
{
    commonDialog1_ = new CommonDialog(QStringLiteral("CommonDialog1"), this);
    commonDialog1_->DefaultExt = QStringLiteral("(*.html)");
    commonDialog1_->FileName = QStringLiteral("NoName.html");
    commonDialog1_->Filter = QStringLiteral("HypetText (*.html,*.htm)|*.html;*.htm");
    commonDialog2_ = new CommonDialog(QStringLiteral("CommonDialog2"), this);
    commonDialog2_->Filter = QStringLiteral("Графические файлы(*.bmp,*.gif,*.jpg)|*.jpg;*.bmp;*.gif");
    // A picture may be named before it is copied there.
    commonDialog2_->fileMustExist = false;
    // Loaded as from the saved form, which stores none of its settings.
    epCmDlg1_ = new epCmDlg(client);
    epCmDlg1_->setObjectName(QStringLiteral("epCmDlg1"));
    epCmDlg1_->ReadProperties(MemoryPropertyBag());
    epCmDlg1_->hide();
}

// Builds the plain entries from a table, then lets the other parts add theirs. Within a menu the
// order of the attach calls is the order of the entries on screen, so moving a call moves its
// entries.
void Form1::createMenus(QWidget *client)
{
    struct Entry {
        const char *name;
        const char *text;
        QKeySequence shortcut;
        std::function<void()> run;
    };
    struct Menu {
        // A pointer to the member of Menus that receives the created menu. The attach calls after
        // the loop read those members, so each menu they use needs its row in the table.
        QMenu *Menus::*kept;
        const char *name;
        const char *title;
        std::vector<Entry> entries;
    };
    const std::vector<Menu> menus{
        {&Menus::file, "mnuFile", "&Файл",
         {{"mnuCreate", "Создать", QKeySequence(Qt::CTRL | Qt::Key_N),
           [this] { documentFiles_->newDocument(); }},
          {"mnuOpen", "Открыть", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { documentFiles_->open(); }},
          {"mnuSave", "Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { documentFiles_->save(); }},
          {"mnuSaveAs", "Сохранить как...", {}, [this] { documentFiles_->saveAs(); }},
          {"mnuExit", "Выход", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); }}}},
        // Its entries are the edit commands' own.
        {&Menus::edit, "mnuprav", "&Правка", {}},
        {&Menus::view, "mnuView", "&Вид", {}},
        {&Menus::tools, "mnuOption", "&Инструменты",
         {{"mnuMaster1", "Мастер создания опроса", {}, [this] { runWizard<frmMaster1>(); }},
          {"mnuSrc", "Мастер вставки картинки ", {}, [this] { runWizard<frmMaster2>(); }},
          {"mnuTable", "Мастер создания таблиц", {}, [this] { runWizard<frmMaster3>(); }}}},
        {&Menus::help, "mnuHelp", "&Справка",
         {{"mnuAbout", "О программе Tessarin", {}, [this] { frmAbout(this).exec(); }}}},
    };
    menuBar()->setAccessibleName(QStringLiteral("Главное меню"));
    for (const Menu &menuInfo : menus) {
        QMenu *m = menuBar()->addMenu(QString::fromUtf8(menuInfo.title));
        m->setObjectName(QLatin1String(menuInfo.name));
        menus_.*menuInfo.kept = m;
        for (const Entry &entry : menuInfo.entries) {
            QAction *action = m->addAction(QString::fromUtf8(entry.text));
            action->setObjectName(QLatin1String(entry.name));
            action->setShortcut(entry.shortcut);
            // The connection stores its own copy of the function, so it outlives the local table.
            connect(action, &QAction::triggered, this, entry.run);
        }
    }
    menus_.file->addSeparator();
    QAction *newWindow = menus_.file->addAction(QStringLiteral("Новое окно"));
    newWindow->setObjectName(QStringLiteral("mnuNewWindow"));
    newWindow->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    connect(newWindow, &QAction::triggered, this, [] { openWindow(); });
    siteView_->attachToFileMenu(menus_.file);
    new RecentFiles(document_, documentFiles_, menus_.file, this);
    editCommands_->attachTo(menus_.edit, client);
    menus_.edit->addSeparator();
    (new ElementCommands(*this, this))->attachTo(menus_.edit);
    (new TagClosing(*this, this))->attachTo(menus_.edit);
    new ViewSettings(richTextBox_, menus_.view, this);
    menus_.view->addSeparator();
    markupColouring_ = new MarkupColouring(richTextBox_, *markup_, menus_.view, this);
    connect(markupColouring_, &MarkupColouring::chosen, this, [this] {
        if (!html)
            return;
        // The former colouring is stopped first so that HighlightTags sets up the chosen kind
        // afresh. While html is off the choice changes nothing on the surface.
        richTextBox_->stopColouring();
        HighlightTags(richTextBox_);
    });
    searchCommands_->attachTo(menus_.edit);
    (new GarbleRepair(*this, this))->attachTo(menus_.edit);
    (new TypographyCommand(*this, statusBar(), this))->attachTo(menus_.edit);
    splitView_->attachTo(menus_.view);
    new NetworkPermission(*document_, menus_.view, this);
    windowSession_->attachTo(menus_.view);
    siteView_->attachToViewMenu(menus_.view);
    menus_.file->addSeparator();
    encodingCommands_->attachTo(menus_.file);
    documentFiles_->attachTo(menus_.file);
}

void Form1::createDeclarationStatus()
{
    auto *declaration = new DeclarationStatus(*document_, this);
    // First of the permanent fields, before the code page it disagrees with.
    statusBar()->insertPermanentWidget(0, declaration);
    connect(declaration, &DeclarationStatus::correctionRequested, encodingCommands_,
            &EncodingCommands::correctDeclaration);
    connect(declaration, &DeclarationStatus::reopenRequested, encodingCommands_, &EncodingCommands::reopenIn);
}

// Opens a wizard fresh, modally, and drops it when it closes.
template <typename Wizard>
void Form1::runWizard()
{
    // The wizard is a child of this window, so it could be destroyed with it while exec is still
    // running its event loop. The QPointer then turns null and the delete below does nothing,
    // where a plain pointer would be deleted twice.
    QPointer<Wizard> wizard = new Wizard(*this, this);
    wizard->exec();
    delete wizard;
}

void Form1::showFind()
{
    frmSearch::showOnce(richTextBox_, this);
}

// Lays out the window from its outer size in twips. It runs on a resize, on a change of window
// state and whenever a panel reports being shown or hidden, so it must give the same result when
// repeated.
void Form1::applyResizeRule()
{
    // No layout means the rule has nothing to apply for this size or state, and the controls keep
    // their last geometry.
    const auto layout = resizeLayout(Twips::fromPixels(frameGeometry().size()), isMinimized());
    if (!layout)
        return;
    // The rectangle is handed on from one part to the next: the site panel takes its share, then
    // the non-text bar, then the markup check's panel, and the split view receives what is left
    // for the surface. Changing the order changes which panel lies outside which.
    const QRect source = siteView_->placePanel(Twips::toPixels(layout->richTextBox));
    splitView_->placeSurface(markupCheck_->placePanel(nonTextBar_->place(source)));
    tabStrip_->setGeometry(Twips::toPixels(layout->tabStrip));
    for (QFrame *panel : panels_)
        panel->setGeometry(Twips::toPixels(layout->panel));
    frame4_->setGeometry(Twips::toPixels(layout->frame4));
    webBrowser_->setGeometry(Twips::toPixels(layout->webBrowser));
}

void Form1::selectTab(int index)
{
    tabs_[std::size_t(index)]->setChecked(true);
    // Called directly as well, because setChecked emits nothing when the tab is already checked.
    showPanel(index);
    richTextBox_->setFocus();
}

void Form1::showPanel(int index)
{
    for (QFrame *panel : panels_)
        panel->hide();
    panels_[std::size_t(index)]->show();
}

// Tab goes along the toolbar, the tabs and each panel from left to right, and
// then into the text.
void Form1::orderFocus()
{
    QWidgetList chain;
    const auto addLeftToRight = [&chain](QWidget *container) {
        QWidgetList row;
        // Only direct children are taken, so a control nested in a frame of its own would be
        // missed. Those without the Tab focus bit, such as labels, are left out.
        for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->focusPolicy() & Qt::TabFocus)
                row << child;
        }
        // Controls at x 40, 10 and 25 come out as 10, 25, 40, and two with the same x keep their
        // order of creation. Sorting one container at a time keeps the containers themselves in
        // sequence.
        std::stable_sort(row.begin(), row.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        chain += row;
    };
    for (QWidget *container : std::initializer_list<QWidget *>{frame3_, frame4_, tabStrip_})
        addLeftToRight(container);
    for (QFrame *panel : panels_)
        addLeftToRight(panel);
    chain << siteView_->panel()->focusOrder() << richTextBox_;
    DialogParts::setTabOrder(chain);
}

// Each function is a region, in the order given here. They are functions and not fixed lists so
// that visibility is looked up when the keys are used; while the browser page covers the client
// area, the covered regions come back empty.
void Form1::createRegionKeys()
{
    // The page shown over the tabs, the panels and the text leaves them out.
    const auto uncovered = [this](const QWidgetList &parts) {
        return webBrowser_->isVisible() ? QWidgetList() : parts;
    };
    new RegionKeys(this, {
        [this] { return QWidgetList{frame3_, frame4_}; },
        [this, uncovered] { return uncovered({tabStrip_}); },
        [this, uncovered] { return uncovered(QWidgetList(panels_.begin(), panels_.end())); },
        [this, uncovered] { return uncovered({siteView_->panel()}); },
        [this, uncovered] { return uncovered({nonTextBar_}); },
        [this, uncovered] { return uncovered({richTextBox_}); },
        [this] { return QWidgetList{webBrowser_, splitView_->page()}; },
        [this] { return QWidgetList{markupCheck_->panel(), statusBar()}; },
    });
}

// The selection start is stored in startik before the insertion moves it. textAdded comes last, so
// the split view hears of it when the text is already in the box.
void Form1::AddText(const QString &text)
{
    startik = richTextBox_->selStart();
    richTextBox_->addText(text);
    emit textAdded();
}

void Form1::RemoveText(qint32 start, qint32 length)
{
    startik = start;
    // The shortened text is worked out from a copy before the box itself changes. With "abcdef",
    // start 2 and length 3, a becomes "abf"; taken after removeText, the cut would be made twice.
    a = richTextBox_->text().remove(start, length);
    richTextBox_->removeText(start, length);
    richTextBox_->clearColours();
}

// Shows the tag colours if html is on. It may also switch html off and release the button, when a
// large text is to be coloured for the first time and the user declines, so callers should read
// html again afterwards.
void Form1::HighlightTags(RichTextBox *box)
{
    if (!html)
        return;
    // The whole-markup colouring is shown by its own object, without the size question and the
    // wait cursor below.
    if (markupColouring_->wholeMarkup()) {
        markupColouring_->show();
        return;
    }
    // Once the colouring follows the edits, showing it costs nothing.
    std::optional<WaitCursor> hourglass;
    if (!box->followsTags()) {
        if (box->textLength() > LargeColouring::asksFrom && !LargeColouring::mayColour(this)) {
            // The flag is cleared by hand, since setChecked does not emit clicked and check1Click
            // will not run.
            html = false;
            check1_->setChecked(false);
            return;
        }
        // The optional keeps the wait cursor alive beyond this block, until the function returns.
        // It stays empty when the box already follows the tags.
        hourglass.emplace();
    }
    const qint32 caret = box->selStart();
    const DrawingFreeze freeze(box);
    // When showTagColours returns true and text was selected, the selection collapses to its
    // former start. Callers that want to keep it go through recolourKeepingSelection.
    if (box->showTagColours() && box->selLength() > 0)
        box->setSelStart(caret);
}

void Form1::check1Click(bool checked)
{
    html = checked;
    HighlightTags(richTextBox_);
    // Tested anew and not through checked, because HighlightTags may have cleared it. A declined
    // question therefore takes the same path as switching the button off: colouring stops, the
    // caret goes back and the text gets the focus.
    if (html)
        return;
    startik = richTextBox_->selStart();
    richTextBox_->stopColouring();
    richTextBox_->setSelStart(startik);
    richTextBox_->setFocus();
}

void Form1::recolourKeepingSelection()
{
    if (!html)
        return;
    // Taken before HighlightTags, which can collapse the selection, and alive until the function
    // ends.
    const KeptSelection kept(richTextBox_);
    HighlightTags(richTextBox_);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // Only the tab buttons have special handling; the offset from the start of tabs_ is also the
    // panel's index.
    const auto tab = std::find(tabs_.begin(), tabs_.end(), watched);
    if (tab == tabs_.end())
        return QMainWindow::eventFilter(watched, event);
    // The event goes on to the button afterwards. selectTab also runs for a tab that is already
    // checked, so clicking the current tab returns the focus to the text.
    if (event->type() == QEvent::MouseButtonRelease)
        selectTab(int(tab - tabs_.begin()));
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The click checks the tab and its toggled signal shows the panel, while the focus stays
        // on the strip. Returning true ends the event here.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (*tab)->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    applyResizeRule();
}

void Form1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Minimising, maximising and restoring arrive as state changes, and the rule depends on
    // isMinimized as well as on the size.
    if (event->type() == QEvent::WindowStateChange)
        applyResizeRule();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Asked before anything is closed or stored, so that a refusal leaves the window and its
    // dialogs as they were.
    if (!documentFiles_->mayDropDocument()) {
        event->ignore();
        return;
    }
    // This window's own windows close with it; other main windows stay.
    for (QWidget *window : findChildren<QWidget *>()) {
        // findChildren also returns the ordinary controls, so isWindow picks out the separate
        // windows. Other main windows are created without a parent and are not found here.
        if (window->isWindow() && window->isVisible())
            window->close();
    }
    WindowPlacement::remember(this);
    windowSession_->closing();
    event->accept();
}
