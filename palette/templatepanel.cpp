/*
 * Keeps a row of palette buttons in step with the template library and the snippets setting. A
 * change of either runs rebuild(), which drops the old rows and shortcut actions, makes rows for
 * the templates and then the snippets under one running index, and hands them to the palette.
 * layOut() then places the buttons and hides those that do not fit, and showMore() lists the
 * hidden ones. A position in indices_ stands for a button throughout, and firstSnippet_ parts the
 * two groups there.
 */
#include "palette/templatepanel.h"

#include "core/layout/designfont.h"
#include "core/layout/twips.h"
#include "core/palette/usersnippets.h"
#include "core/settings/settings.h"
#include "dialogs/templatename.h"
#include "palette/palette.h"
#include "palette/palettetable.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int panelIndex = 7;
constexpr int firstLeft = 120;   // twips
constexpr int spacing = 60;      // twips between buttons
constexpr int groupSpacing = 240; // twips between the templates and the snippets
constexpr int captionMargin = 20; // pixels beside a caption inside its button
constexpr int longestCaption = 220; // pixels; a longer name is cut short

// A button's caption and width in twips, as wide as its text.
std::pair<QString, int> fitted(const QString &name)
{
    // Measured in pixels and only then turned into twips, the unit of a palette row. A caption 100
    // pixels wide gives a button of 120; as a long name is cut to 220 first, no button is wider
    // than 240.
    const QFontMetrics metrics(DesignFont::comicSans(12));
    const QString caption = metrics.elidedText(name, Qt::ElideRight, longestCaption);
    return {caption, Twips::fromPixels(metrics.horizontalAdvance(caption) + captionMargin)};
}

void tellFailure(QWidget *window, const QString &text)
{
    QMessageBox message(QMessageBox::Critical, u"Ошибка"_s, text, QMessageBox::Ok, window);
    message.exec();
}

PaletteRow rowFor(int index, const QString &name, const QString &toolTip, PaletteContent content)
{
    const auto [caption, width] = fitted(name);
    // No position is worked out here: layOut() moves the buttons once the whole row is known.
    return {index, panelIndex, 0, width, caption, {}, toolTip, std::move(content)};
}

} // namespace

TemplatePanel::TemplatePanel(Palette &palette, QFrame *panel, TemplateLibrary &library,
                             std::function<void(const StartDocument &)> startDocument,
                             QObject *parent)
    : QObject(parent)
    , palette_(palette)
    , panel_(panel)
    , library_(library)
    , startDocument_(std::move(startDocument))
    , more_(new QPushButton(u"»"_s, panel))
{
    more_->setObjectName(u"templatesMore"_s);
    more_->setFont(DesignFont::comicSans(12));
    more_->setToolTip(u"Остальные шаблоны и заготовки"_s);
    more_->setAccessibleName(more_->toolTip());
    more_->setFocusPolicy(Qt::TabFocus);
    // Stays hidden until layOut() finds that the buttons do not fit.
    more_->hide();
    connect(more_, &QPushButton::clicked, this, &TemplatePanel::showMore);
    // The panel's resizes reach layOut() through eventFilter().
    panel_->installEventFilter(this);
    connect(&library_, &TemplateLibrary::changed, this, &TemplatePanel::rebuild);
    Settings::instance().snippets.follow(this, [this](const QVariantList &) { rebuild(); });
}

void TemplatePanel::rebuild()
{
    for (const int index : std::as_const(indices_))
        palette_.removeRow(index);
    // A deleted action leaves the window it was added to, so an old shortcut does not stay beside
    // the new one for the same key.
    qDeleteAll(keys_);
    keys_.clear();
    indices_.clear();
    // One list serves both the rows and the right-click menus below, so that a place in pages and
    // the same place in indices_ mean the same template.
    const QList<PageTemplate> pages = library_.templates();
    int index = firstIndex;
    // Both row makers raise the same index. With three templates, their rows take 41 to 43,
    // firstSnippet_ is 3 and the snippets begin at 44.
    std::vector<PaletteRow> rows = templateRows(pages, index);
    firstSnippet_ = int(rows.size());
    std::vector<PaletteRow> snippets = snippetRows(index);
    std::move(snippets.begin(), snippets.end(), std::back_inserter(rows));
    // The indices are noted before the rows are moved away to the palette.
    for (const PaletteRow &row : rows)
        indices_.append(row.index);
    palette_.addRows(std::move(rows));
    // The user's templates answer a right click.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (!pages.at(i).own)
            continue;
        QPushButton *button = palette_.button(indices_.at(i));
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        // The handler keeps its own copy of the page, since pages ends with this function and the
        // click comes later.
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, page = pages.at(i), button] { offerOwnMenu(page, button); });
    }
    layOut();
}

std::vector<PaletteRow> TemplatePanel::templateRows(const QList<PageTemplate> &pages, int &index)
{
    std::vector<PaletteRow> rows;
    for (const PageTemplate &page : pages) {
        QString toolTip = u"Новый документ по шаблону «%1»"_s.arg(page.name);
        if (page.own)
            toolTip += u"; правый щелчок — переименовать или удалить"_s;
        // The builder runs at each press, not here. It returns an empty list because a template
        // starts a document and has no text to insert.
        rows.push_back(rowFor(index++, page.name, toolTip, PieceBuilder([this, page](const PressContext &) {
                                  startFrom(page);
                                  return QStringList();
                              })));
    }
    return rows;
}

std::vector<PaletteRow> TemplatePanel::snippetRows(int &index)
{
    std::vector<PaletteRow> rows;
    QWidget *window = panel_->window();
    for (const UserSnippet &snippet : UserSnippets::fromSetting(Settings::instance().snippets.value())) {
        QString toolTip = u"Вставить заготовку «%1»"_s.arg(snippet.name);
        if (!snippet.key.isEmpty()) {
            const QKeySequence key(snippet.key, QKeySequence::PortableText);
            toolTip += u" (%1)"_s.arg(key.toString(QKeySequence::NativeText));
            // The window is the action's parent, but keys_ also lists it so that the next
            // rebuild() can delete it.
            auto *action = new QAction(snippet.name, window);
            action->setShortcut(key);
            action->setShortcutContext(Qt::WindowShortcut);
            window->addAction(action);
            // The index is captured by value before it is raised for the next row, so the shortcut
            // presses the button of this very snippet.
            connect(action, &QAction::triggered, &palette_, [this, pressed = index] { palette_.press(pressed); });
            keys_.append(action);
        }
        // A text that splits at its caret mark is passed on as a pair, to go either side of the
        // caret; any other is passed whole.
        const std::optional<TagPair> around = UserSnippets::aroundCaret(snippet.text);
        rows.push_back(rowFor(index++, snippet.name, toolTip,
                              around ? PaletteContent(*around) : PaletteContent(snippet.text)));
    }
    return rows;
}

void TemplatePanel::startFrom(const PageTemplate &page)
{
    QString failure;
    // The template is read at the press. When that fails, the user is told why and startDocument_
    // is not called, so the open document is left as it was.
    const std::optional<StartDocument> start = library_.document(page, &failure);
    if (!start) {
        tellFailure(panel_->window(), u"Шаблон «%1» не прочитан: %2"_s.arg(page.name, failure));
        return;
    }
    startDocument_(*start);
}

bool TemplatePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panel_ && event->type() == QEvent::Resize)
        layOut();
    // The resize is only watched: the base class returns false, and the panel still gets its
    // event.
    return QObject::eventFilter(watched, event);
}

// Fills the row from the left in whole pixels. From the first button that does not fit, all later
// ones are hidden too, even one narrow enough for the space left, so that the menu carries on
// where the row stops.
void TemplatePanel::layOut()
{
    const int top = Twips::toPixels(PaletteRow::top);
    const int gap = Twips::toPixels(spacing);
    const int moreWidth = Twips::toPixels(PaletteRow::height);
    int x = Twips::toPixels(firstLeft);
    bool overflow = false;
    for (qsizetype i = 0; i < indices_.size(); ++i) {
        QPushButton *button = palette_.button(indices_.at(i));
        // x already includes the usual gap, so only the difference is added: the groups stand 240
        // twips apart, not 300. Without templates the first snippet is at place 0 and gets no
        // extra space.
        if (i == firstSnippet_ && i > 0)
            x += Twips::toPixels(groupSpacing) - gap;
        // The last one needs no room for "»" after it.
        const int room = panel_->width() - (i + 1 < indices_.size() ? moreWidth + gap : 0);
        // In a panel 500 pixels wide, with 25 for "»" and a gap of 4, a button must end by 471,
        // but the last one may reach 500.
        overflow = overflow || x + button->width() > room;
        button->setVisible(!overflow);
        if (overflow)
            continue;
        button->move(x, top);
        x += button->width() + gap;
    }
    // x is now one gap past the last button shown, which is where "»" belongs.
    more_->setGeometry(x, top, moreWidth, Twips::toPixels(PaletteRow::height));
    more_->setVisible(overflow);
}

void TemplatePanel::showMore()
{
    QMenu menu(more_);
    menu.setObjectName(u"templatesMoreMenu"_s);
    for (qsizetype i = 0; i < indices_.size(); ++i) {
        QPushButton *button = palette_.button(indices_.at(i));
        // isHidden() is true just for the buttons that layOut() hid itself; isVisible() would also
        // depend on whether the panel is on screen.
        if (!button->isHidden())
            continue;
        // The separator needs a template above it in the menu. If the first snippet still fits in
        // the row, the loop has skipped it already and no separator is added.
        if (i == firstSnippet_ && !menu.isEmpty())
            menu.addSeparator();
        QAction *action = menu.addAction(button->text());
        action->setToolTip(button->toolTip());
        // Goes through the palette by index, as the shortcuts do, so an entry does the same as its
        // button.
        connect(action, &QAction::triggered, &palette_, [this, index = indices_.at(i)] { palette_.press(index); });
    }
    menu.exec(more_->mapToGlobal(QPoint(0, more_->height())));
}

void TemplatePanel::offerOwnMenu(const PageTemplate &page, QPushButton *button)
{
    QMenu menu(button);
    menu.setObjectName(u"templateMenu"_s);
    QAction *rename = menu.addAction(u"Переименовать"_s);
    rename->setObjectName(u"mnuRenameTemplate"_s);
    QAction *remove = menu.addAction(u"Удалить"_s);
    remove->setObjectName(u"mnuRemoveTemplate"_s);
    // Run once the menu is gone: either rebuilds the panel and its button.
    QAction *chosen = menu.exec(button->mapToGlobal(QPoint(0, button->height())));
    // A menu closed without a choice gives null, which matches neither action.
    if (chosen == rename)
        renameOwn(page);
    else if (chosen == remove)
        removeOwn(page);
}

void TemplatePanel::renameOwn(const PageTemplate &page)
{
    QWidget *window = panel_->window();
    const TemplateName::Words words{u"Переименовать шаблон"_s, u"Переименовать"_s};
    const std::optional<QString> name = TemplateName::ask(window, words, page.name, library_);
    if (!name)
        return;
    // The result holds the reason for a failure and is empty on success. The buttons are not
    // touched here: the library's changed signal leads to rebuild().
    if (const std::optional<QString> failure = library_.rename(page.name, *name))
        tellFailure(window, u"Шаблон «%1» не переименован: %2"_s.arg(page.name, *failure));
}

void TemplatePanel::removeOwn(const PageTemplate &page)
{
    QWidget *window = panel_->window();
    QMessageBox question(QMessageBox::Question, u"Удалить шаблон"_s,
                         u"Удалить шаблон «%1»?"_s.arg(page.name), QMessageBox::Yes | QMessageBox::No,
                         window);
    // Enter alone must not delete a template, so No is the default, and any answer but Yes leaves
    // it in place.
    question.setDefaultButton(QMessageBox::No);
    if (question.exec() != QMessageBox::Yes)
        return;
    if (const std::optional<QString> failure = library_.remove(page.name))
        tellFailure(window, u"Шаблон «%1» не удалён: %2"_s.arg(page.name, *failure));
}
