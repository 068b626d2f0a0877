#include "app/form1.h"

#include "app/controlnames.h"
#include "app/documentfiles.h"
#include "app/editcommands.h"
#include "app/mainlayout.h"
#include "app/preview.h"
#include "app/programpath.h"
#include "app/richtextbox.h"
#include "app/startupdocument.h"
#include "app/taghighlighter.h"
#include "app/twips.h"
#include "app/waitcursor.h"
#include "dialogs/commondialog.h"
#include "dialogs/epcmdlg.h"
#include "dialogs/frmabout.h"
#include "dialogs/frmsearch.h"
#include "dialogs/propertybag.h"
#include "palette/palette.h"
#include "palette/scriptpanel.h"
#include "wizards/frmmaster1.h"
#include "wizards/frmmaster2.h"
#include "wizards/frmmaster3.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace {

const std::array<const char *, Form1::tabCount> tabCaptions{
    "Общие", "Специальные", "Эффекты", "Таблицы", "Формы", "Свойства", "JavaScript", "Шаблоны",
};

QFont tabFont()
{
    return QFont(QStringLiteral("Comic Sans MS"), 12);
}

// Opens a wizard fresh, modally, and drops it when it closes.
template <typename Wizard>
void runWizard(Form1 *form)
{
    QPointer<Wizard> wizard = new Wizard(form);
    wizard->exec();
    delete wizard;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tessarin V1.0"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tessarin.svg")));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    createToolbar(client);
    createTabs(client);

    richTextBox_ = new RichTextBox(client);
    webBrowser_ = new QWidget(client);
    webBrowser_->setObjectName(QStringLiteral("WebBrowser1"));
    webBrowser_->hide();

    commonDialog1_ = new CommonDialog(QStringLiteral("CommonDialog1"), this);
    commonDialog1_->DefaultExt = QStringLiteral("(*.html)");
    commonDialog1_->FileName = QStringLiteral("NoName.html");
    commonDialog1_->Filter = QStringLiteral("HypetText (*.html,*.htm)|*.html;*.htm");
    commonDialog2_ = new CommonDialog(QStringLiteral("CommonDialog2"), this);
    commonDialog2_->Filter = QStringLiteral("Графические файлы(*.bmp,*.gif,*.jpg)|*.jpg;*.bmp;*.gif");
    // Loaded as from the saved form, which stores none of its settings.
    epCmDlg1_ = new epCmDlg(client);
    epCmDlg1_->setObjectName(QStringLiteral("epCmDlg1"));
    epCmDlg1_->ReadProperties(MemoryPropertyBag());
    epCmDlg1_->hide();

    createMenus();
    connectFileCommands();
    EditCommands::attach(this);
    connect(findChild<QPushButton *>(QStringLiteral("Command4")), &QPushButton::clicked, this,
            [this] { frmSearch::showOnce(richTextBox_, this); });
    connect(findChild<QAction *>(QStringLiteral("mnuAbout")), &QAction::triggered, this,
            [this] { frmAbout(this).exec(); });

    // Load.
    ProgramPath = programDataPath();
    richTextBox_->setText(StartupDocument::text());
    tabs_[0]->setChecked(true);
    palette_ = new Palette(*this);
    new ScriptPanel(*this);
    placeControls();
    applyResizeRule();
    for (QFrame *panel : panels_)
        panel->hide();
    panels_[0]->show();
    richTextBox_->setSelStart(StartupDocument::caret);

    const QSize minimum = Twips::toPixels(minimumOuterSizeTwips());
    setMinimumSize(minimum);
    setGeometry(QRect(Twips::toPixels(restoredPositionTwips),
                      Twips::toPixels(restoredOuterSizeTwips)));
    HighlightTags(richTextBox_);
}

Form1::~Form1() = default;

QPushButton *Form1::createToolButton(QWidget *parent, const char *name, const char *icon,
                                     const QString &toolTip, bool toggle)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    button->setIconSize(QSize(28, 28));
    button->setToolTip(toolTip);
    button->setCheckable(toggle);
    return button;
}

void Form1::createToolbar(QWidget *client)
{
    auto *frame3 = new QFrame(client);
    frame3->setObjectName(QStringLiteral("Frame3"));
    frame4_ = new QFrame(client);
    frame4_->setObjectName(QStringLiteral("Frame4"));

    createToolButton(frame3, "Command1", "new", QStringLiteral("Новый лист"), false);
    createToolButton(frame3, "Command3", "open", QStringLiteral("Открыть"), false);
    createToolButton(frame3, "Command2", "save", QStringLiteral("Сохранить"), false);
    createToolButton(frame4_, "Command4", "find", QStringLiteral("Поиск"), false);
    connect(createToolButton(frame4_, "Check1", "highlight", QStringLiteral("Подсветить тэги"), true),
            &QPushButton::clicked, this, &Form1::check1Click);
    createToolButton(frame4_, "Check2", "browser", QStringLiteral("Просмотреть в броузере"), true);
}

void Form1::createTabs(QWidget *client)
{
    for (int k = 0; k < tabCount; ++k) {
        auto *panel = new QFrame(client);
        panel->setObjectName(controlArrayName("Frame2", k));
        panels_[std::size_t(k)] = panel;
    }
    // The strip lies over the top of the panels.
    tabStrip_ = new QFrame(client);
    tabStrip_->setObjectName(QStringLiteral("Frame1"));
    for (int k = 0; k < tabCount; ++k) {
        auto *tab = new QPushButton(QString::fromUtf8(tabCaptions[std::size_t(k)]), tabStrip_);
        tab->setObjectName(controlArrayName("Option1", k));
        tab->setCheckable(true);
        tab->setAutoExclusive(true);
        tab->setFont(tabFont());
        tab->installEventFilter(this);
        tabs_[std::size_t(k)] = tab;
    }
}

void Form1::createMenus()
{
    struct Entry {
        const char *name;
        const char *text;
        QKeySequence shortcut;
    };
    struct Menu {
        const char *name;
        const char *title;
        std::vector<Entry> entries;
    };
    const std::vector<Menu> menus{
        {"mnuFile", "&Файл",
         {{"mnuCreate", "Создать", QKeySequence(Qt::CTRL | Qt::Key_N)},
          {"mnuOpen", "Открыть", QKeySequence(Qt::CTRL | Qt::Key_O)},
          {"mnuSave", "Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S)},
          {"mnuSaveAs", "Сохранить как...", {}},
          {"mnuExit", "Выход", QKeySequence(Qt::CTRL | Qt::Key_Q)}}},
        {"mnuprav", "&Правка",
         {{"mnucopy", "Копировать", QKeySequence(Qt::CTRL | Qt::Key_C)},
          {"mnucut", "Вырезать", QKeySequence(Qt::CTRL | Qt::Key_X)},
          {"mnupaste", "Вставить", QKeySequence(Qt::CTRL | Qt::Key_P)},
          {"mnuall", "Выделить всё", QKeySequence(Qt::CTRL | Qt::Key_A)}}},
        {"mnuOption", "&Инструменты",
         {{"mnuMaster1", "Мастер создания опроса", {}},
          {"mnuSrc", "Мастер вставки картинки ", {}},
          {"mnuTable", "Мастер создания таблиц", {}}}},
        {"mnuHelp", "&Справка", {{"mnuAbout", "О программе Tessarin", {}}}},
    };
    for (const Menu &menuInfo : menus) {
        QMenu *m = menuBar()->addMenu(QString::fromUtf8(menuInfo.title));
        m->setObjectName(QLatin1String(menuInfo.name));
        for (const Entry &entry : menuInfo.entries) {
            QAction *action = m->addAction(QString::fromUtf8(entry.text));
            action->setObjectName(QLatin1String(entry.name));
            action->setShortcut(entry.shortcut);
        }
    }
    connect(findChild<QAction *>(QStringLiteral("mnuExit")), &QAction::triggered, this,
            &QWidget::close);
    connect(findChild<QAction *>(QStringLiteral("mnuMaster1")), &QAction::triggered, this,
            [this] { runWizard<frmMaster1>(this); });
    connect(findChild<QAction *>(QStringLiteral("mnuSrc")), &QAction::triggered, this,
            [this] { runWizard<frmMaster2>(this); });
    connect(findChild<QAction *>(QStringLiteral("mnuTable")), &QAction::triggered, this,
            [this] { runWizard<frmMaster3>(this); });
}

void Form1::connectFileCommands()
{
    documentFiles_ = new DocumentFiles(*this);
    preview_ = new Preview(*this, *documentFiles_);
    const auto button = [this](const char *name) { return findChild<QPushButton *>(QLatin1String(name)); };
    const auto action = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    connect(button("Command1"), &QPushButton::clicked, documentFiles_, &DocumentFiles::newDocument);
    connect(action("mnuCreate"), &QAction::triggered, documentFiles_, &DocumentFiles::newDocument);
    connect(button("Command3"), &QPushButton::clicked, documentFiles_, &DocumentFiles::open);
    connect(action("mnuOpen"), &QAction::triggered, documentFiles_, &DocumentFiles::open);
    connect(button("Command2"), &QPushButton::clicked, documentFiles_, &DocumentFiles::save);
    connect(action("mnuSave"), &QAction::triggered, documentFiles_, &DocumentFiles::save);
    connect(action("mnuSaveAs"), &QAction::triggered, documentFiles_, &DocumentFiles::saveAs);
    connect(button("Check2"), &QPushButton::clicked, preview_, &Preview::toggle);
}

void Form1::placeControls()
{
    for (const ControlPlace &place : mainWindowPlaces()) {
        auto *widget = findChild<QWidget *>(QLatin1String(place.objectName));
        if (widget)
            widget->setGeometry(Twips::toPixels(place.twips));
    }
}

void Form1::applyResizeRule()
{
    const auto layout = resizeLayout(Twips::fromPixels(frameGeometry().size()), isMinimized());
    if (!layout)
        return;
    richTextBox_->setGeometry(Twips::toPixels(layout->richTextBox));
    tabStrip_->setGeometry(Twips::toPixels(layout->tabStrip));
    for (QFrame *panel : panels_)
        panel->setGeometry(Twips::toPixels(layout->panel));
    frame4_->setGeometry(Twips::toPixels(layout->frame4));
    webBrowser_->setGeometry(Twips::toPixels(layout->webBrowser));
}

void Form1::selectTab(int index)
{
    tabs_[std::size_t(index)]->setChecked(true);
    for (QFrame *panel : panels_)
        panel->hide();
    panels_[std::size_t(index)]->show();
    richTextBox_->setFocus();
}

void Form1::AddText(const QString &text)
{
    startik = richTextBox_->selStart();
    const qint32 end = richTextBox_->insertText(startik, text);
    richTextBox_->clearColours();
    richTextBox_->setSelStart(end);
}

void Form1::HighlightTags(RichTextBox *box)
{
    if (!html)
        return;
    const auto runs = TagHighlighter::colourRuns(box->text());
    if (!runs)
        return;
    const WaitCursor hourglass;
    const qint32 caret = box->selStart();
    const DrawingFreeze freeze(box);
    box->setColourRuns(*runs);
    box->setSelStart(caret);
}

void Form1::check1Click(bool checked)
{
    html = checked;
    HighlightTags(richTextBox_);
    if (html)
        return;
    startik = richTextBox_->selStart();
    richTextBox_->clearColours();
    richTextBox_->setSelStart(startik);
    richTextBox_->setFocus();
}

bool Form1::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        HighlightTags(richTextBox_);
    return QMainWindow::event(event);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int k = 0; k < tabCount; ++k) {
            if (watched == tabs_[std::size_t(k)]) {
                selectTab(k);
                break;
            }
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
    if (event->type() == QEvent::WindowStateChange)
        applyResizeRule();
}

void Form1::closeEvent(QCloseEvent *event)
{
    if (!documentFiles_->mayDropDocument()) {
        event->ignore();
        return;
    }
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible())
            window->close();
    }
    event->accept();
}
