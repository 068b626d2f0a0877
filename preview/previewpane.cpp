/*
 * Stands between the program and the browser view, which is made only when the first page is
 * shown. Calls go down to view_ through showPage() and revealElement(); the view reports back
 * through the client methods, which fill the error list, show or hide the bar, pass dialogs to
 * dialogs_ and turn clicks into signals. Each page that starts loading clears the errors of the
 * one before it. documentPath_ tells errors of the document, which lead to a source line, from
 * those of other files.
 */
#include "preview/previewpane.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

// What the user is asked before a link leaves the document's folder.
struct OutsideQuestion {
    const char *scheme;
    const char *question;
};
// Also the list of schemes that may leave the folder: linkOutside() drops a link of any other
// without asking.
const OutsideQuestion outsideQuestions[] = {
    {"http", "Открыть её в системном броузере?"},
    {"https", "Открыть её в системном броузере?"},
    {"mailto", "Написать письмо в почтовой программе системы?"},
};

constexpr int errorRows = 4;

} // namespace

PreviewPane::PreviewPane(QWidget *parent)
    : QWidget(parent)
    , bar_(new QWidget(this))
    , pageName_(new QLabel(bar_))
    , errors_(new QListWidget(this))
    , dialogs_(this)
{
    setObjectName(u"previewPane"_s);
    auto *back = new QToolButton(bar_);
    back->setObjectName(u"previewBack"_s);
    back->setText(u"Назад"_s);
    back->setToolTip(u"Назад к документу"_s);
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // view_ is null until the first page, but the bar stays hidden until the view itself reports
    // another page, so there is a view by the time this can be clicked.
    connect(back, &QToolButton::clicked, this, [this] { view_->goBack(); });
    auto *barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->addWidget(back);
    barLayout->addWidget(pageName_, 1);
    bar_->hide();

    errors_->setObjectName(u"scriptErrors"_s);
    errors_->setToolTip(u"Ошибки сценариев страницы; двойной щелчок — к строке в тексте"_s);
    // Room for four lines, the frame on both sides and 4 pixels to spare: with a line spacing of
    // 16 and a frame of 1, 64 + 2 + 4 = 70. Further errors scroll.
    errors_->setMaximumHeight(errors_->fontMetrics().lineSpacing() * errorRows
                              + 2 * errors_->frameWidth() + 4);
    errors_->hide();
    connect(errors_, &QListWidget::itemDoubleClicked, this, &PreviewPane::errorChosen);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(errors_);
}

// The view is a child widget, deleted by the QWidget base when dialogs_ and the other members here
// are already gone, so it must lose its client first.
PreviewPane::~PreviewPane()
{
    // The view reports to this pane while it goes.
    if (view_)
        view_->setClient(nullptr);
}

bool PreviewPane::createView()
{
    QString failure;
    BrowserModule *module = BrowserModule::load(&failure);
    if (!module) {
        QMessageBox message(QMessageBox::Critical, u"Ошибка"_s,
                            u"Просмотр в броузере недоступен: "_s + failure, QMessageBox::Ok,
                            window());
        message.exec();
        return false;
    }
    view_ = module->createView(this);
    view_->setClient(this);
    // Index 1 puts the view between the bar and the error list, and the stretch gives it all the
    // spare height.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, view_, 1);
    setFocusProxy(view_);
    return true;
}

bool PreviewPane::showPage(const BrowserPage &page)
{
    // After a failure view_ is still null, so the next call tries to load the module again.
    if (!view_ && !createView())
        return false;
    // Cleaned because scriptError() compares paths as plain text: /a/./b.html becomes /a/b.html.
    // Set before the view is asked to load, as its reports depend on it.
    documentPath_ = QDir::cleanPath(page.path);
    view_->showPage(page);
    return true;
}

void PreviewPane::revealElement(const QList<int> &tags)
{
    if (view_)
        view_->revealElement(tags);
}

void PreviewPane::pageLoading(const QString &path, bool isDocument)
{
    errors_->clear();
    errors_->hide();
    // Told before the page's scripts can ask for a dialog, so that a ban on another page does not
    // reach this one.
    dialogs_.pageShown(path);
    pageName_->setText(QFileInfo(path).fileName());
    bar_->setVisible(!isDocument);
}

void PreviewPane::pageInput()
{
    dialogs_.breakRow();
}

void PreviewPane::addError(const QString &text, int documentLine)
{
    // Made with the list as parent, the item is appended to it and owned by it.
    auto *item = new QListWidgetItem(text, errors_);
    item->setData(Qt::UserRole, documentLine);
    errors_->show();
}

void PreviewPane::scriptError(const QString &message, int line, const QString &path)
{
    const bool inDocument = path == documentPath_;
    const QString place = inDocument ? u"Строка %1"_s.arg(line)
                                     : u"%1, строка %2"_s.arg(QFileInfo(path).fileName()).arg(line);
    addError(place + u": "_s + message, inDocument ? line : 0);
}

void PreviewPane::pageRestarted()
{
    // Has to come after pageLoading() when the page is loaded anew, since that call empties the
    // list.
    addError(u"Страница не отвечала, и её сценарии были остановлены."_s, 0);
}

void PreviewPane::errorChosen(QListWidgetItem *item)
{
    const int line = item->data(Qt::UserRole).toInt();
    if (line > 0)
        emit documentLineChosen(line);
}

void PreviewPane::linkOutside(const QUrl &url)
{
    const auto entry = std::find_if(std::begin(outsideQuestions), std::end(outsideQuestions),
                                    [&](const OutsideQuestion &q) {
                                        return url.scheme() == QLatin1String(q.scheme);
                                    });
    if (entry == std::end(outsideQuestions))
        return;
    // One arg() call fills in both texts, so a %2 within the address is not taken for a
    // placeholder.
    QMessageBox question(QMessageBox::Question, u"Ссылка"_s,
                         u"Ссылка ведёт за пределы документа:\n%1\n\n%2"_s.arg(
                             url.toDisplayString(), QString::fromUtf8(entry->question)),
                         QMessageBox::Yes | QMessageBox::No, window());
    // Pressing Enter without reading keeps the user in the program.
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() == QMessageBox::Yes)
        QDesktopServices::openUrl(url);
}

void PreviewPane::alert(const QString &text)
{
    dialogs_.alert(text);
}

bool PreviewPane::confirm(const QString &text)
{
    return dialogs_.confirm(text);
}

bool PreviewPane::prompt(const QString &text, QString *value)
{
    return dialogs_.prompt(text, value);
}
