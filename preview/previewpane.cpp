/*
 * Puts one browser view among the notices and the error list, and turns what the view reports into
 * things the user sees. A page goes in through showPage, which makes the view when first needed
 * and settles the network question before handing the page on. The view answers through the
 * BrowserViewClient overrides: pageLoading clears what was told of the former page, and later
 * calls add script errors, refused addresses or the page's end. A change of the stored network
 * choice leads back to showPage of the view, so shown_ must hold the page last handed over.
 */
#include "preview/previewpane.h"

#include "core/preview/networkfolders.h"
#include "core/settings/settings.h"
#include "preview/documentpage.h"
#include "preview/pagenotice.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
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
// The web view passes on only schemes of its own list, so a new one has to be added in both
// places. Write it in lower case, as QUrl gives schemes.
const OutsideQuestion outsideQuestions[] = {
    {"http", "Открыть её в системном броузере?"},
    {"https", "Открыть её в системном броузере?"},
    {"mailto", "Написать письмо в почтовой программе системы?"},
};

constexpr int errorRows = 4;
// Addresses named in the network line's tip.
constexpr int namedAddresses = 10;

// "N адресов", as Russian counts them.
QString addresses(qsizetype count)
{
    // The last two digits go first: 12 and 112 give "адресов" though they end in 2, while 21 gives
    // "адрес" and 22 "адреса".
    const qsizetype tens = count % 100;
    const qsizetype ones = count % 10;
    const char *word = tens >= 11 && tens <= 14 ? "адресов"
                       : ones == 1               ? "адрес"
                       : ones >= 2 && ones <= 4  ? "адреса"
                                                 : "адресов";
    return QString::number(count) + u' ' + QString::fromUtf8(word);
}

// Indexed by the number of the PageEnd value: keep the order of the enum, and give each new value
// a text, or pageEnded reads past the end.
const char *const endTexts[] = {
    "Страница не отвечала и остановлена", // PageEnd::NotAnswering
    "Страница аварийно завершилась",      // PageEnd::Crashed
};

} // namespace

PreviewPane::PreviewPane(QWidget *parent)
    : QWidget(parent)
    , bar_(new QWidget(this))
    , pageName_(new QLabel(bar_))
    , networkNotice_(new PageNotice(u"Разрешить для этой папки"_s, this))
    , pageNotice_(new PageNotice(u"Показать снова"_s, this))
    , errors_(new QListWidget(this))
    , dialogs_(this)
{
    setObjectName(u"previewPane"_s);
    // Shown over the tabs, it hides them whole.
    setAutoFillBackground(true);
    auto *back = new QToolButton(bar_);
    back->setObjectName(u"previewBack"_s);
    back->setText(u"Назад"_s);
    back->setToolTip(u"Назад к документу"_s);
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // view_ is read at the click. It is still null here, but the bar stays hidden until a view
    // reports a page other than the document.
    connect(back, &QToolButton::clicked, this, [this] { view_->goBack(); });
    auto *barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(2, 2, 2, 2);
    barLayout->addWidget(back);
    barLayout->addWidget(pageName_, 1);
    bar_->hide();

    networkNotice_->setObjectName(u"networkNotice"_s);
    networkNotice_->button()->setObjectName(u"allowNetwork"_s);
    networkNotice_->button()->setToolTip(
        u"Страницы этой папки смогут брать данные из сети. Отменить: Вид → «Данные из сети для этой папки»"_s);
    // The click only stores the choice; the page is loaded again by networkChoiceChanged, once the
    // setting reports the change.
    connect(networkNotice_->button(), &QPushButton::clicked, this,
            [this] { NetworkFolders::setAllowedForPage(shown_.path, true); });
    connect(&Settings::instance().networkFolders, &StoredSetting::changed, this,
            &PreviewPane::networkChoiceChanged);
    pageNotice_->setObjectName(u"pageNotice"_s);
    pageNotice_->button()->setObjectName(u"showPageAgain"_s);
    connect(pageNotice_->button(), &QPushButton::clicked, this, [this] {
        pageNotice_->hide();
        view_->showAgain();
    });

    errors_->setObjectName(u"scriptErrors"_s);
    errors_->setToolTip(u"Ошибки сценариев страницы; двойной щелчок — к строке в тексте"_s);
    // The rows, the frame above and below, and 4 pixels to spare: with a line spacing of 16 and a
    // frame of 1 that is 64 + 2 + 4 = 70. Further errors are scrolled to.
    errors_->setMaximumHeight(errors_->fontMetrics().lineSpacing() * errorRows
                              + 2 * errors_->frameWidth() + 4);
    errors_->hide();
    connect(errors_, &QListWidget::itemDoubleClicked, this, &PreviewPane::errorChosen);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(networkNotice_);
    layout->addWidget(pageNotice_);
    layout->addWidget(errors_);
}

// QWidget deletes the view as a child only after this class's own members are gone, so a late
// report would reach destroyed ones.
PreviewPane::~PreviewPane()
{
    // The view reports to this pane while it goes.
    if (view_)
        view_->setClient(nullptr);
}

// On failure view_ stays null, so the next showPage tries again and tells the user again.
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
    auto *column = static_cast<QVBoxLayout *>(layout());
    // Just above the errors, and alone in having a stretch: the view takes the height the other
    // rows leave.
    column->insertWidget(column->indexOf(errors_), view_, 1);
    setFocusProxy(view_);
    return true;
}

bool PreviewPane::showPage(const BrowserPage &page)
{
    if (!view_ && !createView())
        return false;
    shown_ = page;
    // Replaces whatever the caller put in network; networkChoiceChanged later compares against
    // this value.
    shown_.network = mayUseNetwork(page);
    view_->showPage(shown_);
    return true;
}

void PreviewPane::networkChoiceChanged()
{
    // The setting covers all folders, so most changes may not concern this page: it is loaded
    // again only if its own answer differs.
    const bool allowed = mayUseNetwork(shown_);
    if (!view_ || allowed == shown_.network)
        return;
    shown_.network = allowed;
    view_->showPage(shown_);
}

void PreviewPane::revealElement(const QList<int> &tags)
{
    if (view_)
        view_->revealElement(tags);
}

void PreviewPane::patchPage(const QJsonObject &patch)
{
    if (view_)
        view_->patchPage(patch);
}

// Comes for a reload as well as for a new page, so errors and refused addresses are those of the
// current load only.
void PreviewPane::pageLoading(const QString &path, bool isDocument)
{
    errors_->clear();
    errors_->hide();
    refused_.clear();
    networkNotice_->hide();
    pageNotice_->hide();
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
    // The list given as parent takes the item in and owns it; clear() in pageLoading deletes it.
    auto *item = new QListWidgetItem(text, errors_);
    item->setData(Qt::UserRole, documentLine);
    errors_->show();
}

void PreviewPane::scriptError(const QString &message, int line, const QString &path)
{
    const bool inDocument = path == QDir::cleanPath(shown_.path);
    const QString place = inDocument ? u"Строка %1"_s.arg(line)
                                     : u"%1, строка %2"_s.arg(QFileInfo(path).fileName()).arg(line);
    addError(place + u": "_s + message, inDocument ? line : 0);
}

void PreviewPane::networkRefused(const QUrl &url)
{
    // Addresses that differ only after the # count as one, and so does one asked for repeatedly.
    refused_.insert(url.adjusted(QUrl::RemoveFragment));
    QStringList named;
    // A QSet has no order, so which ten are named is arbitrary once there are more; sorting
    // arranges just those. With 12 refused the line says "12 адресов" and the tip lists ten.
    for (const QUrl &address : std::as_const(refused_)) {
        if (named.size() == namedAddresses)
            break;
        named << address.toDisplayString();
    }
    named.sort();
    networkNotice_->tell(u"Страница запрашивает данные из сети: "_s + addresses(refused_.size()),
                         named.join(u'\n'));
    networkNotice_->button()->setEnabled(inFolderOfItsOwn(shown_));
}

void PreviewPane::pageEnded(PageEnd why)
{
    pageNotice_->tell(QString::fromUtf8(endTexts[int(why)]));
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
    // Both values go into one arg() call: in a chain, the "%20" of an address put in first would
    // be taken for the place %2.
    QMessageBox question(QMessageBox::Question, u"Ссылка"_s,
                         u"Ссылка ведёт за пределы документа:\n%1\n\n%2"_s.arg(
                             url.toDisplayString(), QString::fromUtf8(entry->question)),
                         QMessageBox::Yes | QMessageBox::No, window());
    // Enter pressed without reading keeps the user in the document.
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

// On entry value holds the page's default text; the web view hands the page what it holds on
// return.
bool PreviewPane::prompt(const QString &text, QString *value)
{
    return dialogs_.prompt(text, value);
}
