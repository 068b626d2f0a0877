/*
 * Checks the markup in a worker thread and tidies it up in the calling one. Only one check runs at
 * a time: a request or an edit during it sets textChangedWhileRunning_, and finished() then starts
 * over instead of showing the result. Both flags are touched only by this object's own methods,
 * never by the worker's function. Tidying up changes nothing until the user agrees to the number
 * of changed lines.
 */
#include "app/markupcheck.h"

#include "app/statusfield.h"
#include "core/checking/linechanges.h"
#include "core/checking/markupfindingsmodel.h"
#include "core/checking/tidyrunner.h"
#include "core/document/document.h"
#include "dialogs/markuppanel.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/waitcursor.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QtConcurrent>

#include <algorithm>

namespace {

const QString tidyUpTitle = QStringLiteral("Привести в порядок");

// The panel's share of the surface's area, and its least height in pixels.
constexpr int panelShare = 3;
constexpr int leastPanelHeight = 90;

} // namespace

MarkupCheck::MarkupCheck(EditorHost &host, QMainWindow *window, QMenu *tools, QObject *parent)
    : QObject(parent)
    , host_(host)
    , window_(window)
    , model_(new MarkupFindingsModel(host.document(), this))
    , panel_(new MarkupPanel(model_, window->centralWidget()))
{
    panel_->hide();
    connect(panel_, &MarkupPanel::placeChosen, this, &MarkupCheck::goTo);
    connect(panel_, &MarkupPanel::closed, this, &MarkupCheck::panelShownChanged);

    QAction *check = tools->addAction(QStringLiteral("Проверить разметку"));
    check->setObjectName(QStringLiteral("mnuCheckMarkup"));
    check->setShortcut(Qt::Key_F7);
    connect(check, &QAction::triggered, this, &MarkupCheck::check);
    QAction *tidyUp = tools->addAction(tidyUpTitle);
    tidyUp->setObjectName(QStringLiteral("mnuTidyUp"));
    connect(tidyUp, &QAction::triggered, this, &MarkupCheck::tidyUp);

    Document *document = host.document();
    connect(document, &Document::edited, this, &MarkupCheck::textEdited);
    connect(document, &Document::textAboutToBeReplaced, this, &MarkupCheck::textReplaced);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &MarkupCheck::finished);
}

QRect MarkupCheck::placePanel(const QRect &area)
{
    if (panel_->isHidden())
        return area;
    // A third of the area, at least 90 pixels, but never more than half: 600 gives 200, 210 gives
    // 90 rather than 70, and 150 gives 75.
    const int height = std::min(area.height() / 2, std::max(area.height() / panelShare, leastPanelHeight));
    // QRect::bottom() is top + height - 1, hence the + 1: in an area from 0 with height 600, a
    // panel of 200 starts at 400 and the surface keeps 0 to 399.
    panel_->setGeometry(area.left(), area.bottom() - height + 1, area.width(), height);
    return area.adjusted(0, 0, 0, -height);
}

void MarkupCheck::check()
{
    showCount(QStringLiteral("Проверка разметки…"));
    if (running_)
        textChangedWhileRunning_ = true;
    else
        run();
}

void MarkupCheck::run()
{
    running_ = true;
    // Cleared as the current text is taken, so from here on the flag speaks only of edits this
    // check has not seen.
    textChangedWhileRunning_ = false;
    watcher_.setFuture(QtConcurrent::run(&TidyRunner::checkRawText, host_.document()->rawText()));
}

void MarkupCheck::textEdited()
{
    if (running_)
        textChangedWhileRunning_ = true;
}

void MarkupCheck::finished()
{
    // A check of a text that has changed since is dropped.
    if (textChangedWhileRunning_) {
        // running_ stays true across the restart, so a request made meanwhile still only sets the
        // flag.
        run();
        return;
    }
    running_ = false;
    // Must come before the count is shown, which is read back from the model.
    model_->setFindings(watcher_.result());
    showCount(QStringLiteral("Ошибок: %1, предупреждений: %2").arg(model_->errorCount()).arg(model_->warningCount()));
    if (panel_->isHidden()) {
        panel_->show();
        emit panelShownChanged();
    }
}

// Called before the new text is in, while the old findings still have their text. A running check
// keeps its status field, because finished() will start over and fill it in.
void MarkupCheck::textReplaced()
{
    textEdited();
    model_->clear();
    if (count_ && !running_)
        count_->hide();
}

void MarkupCheck::showCount(const QString &text)
{
    if (!count_)
        count_ = addStatusField(window_->statusBar(), "lblMarkupCount", QStringLiteral("Найдено при проверке разметки"));
    count_->setText(text);
    count_->show();
}

void MarkupCheck::goTo(int position)
{
    RichTextBox *box = host_.richTextBox();
    // The check read rawText(), while the surface counts in its own text, so the position is
    // converted first.
    box->setSelStart(host_.document()->toTextPosition(position));
    box->ensureCursorVisible();
    box->setFocus();
}

void MarkupCheck::tidyUp()
{
    Document *document = host_.document();
    const QString before = document->text();
    TidyRunner::Cleaned cleaned;
    {
        // Confined to this block so that the wait cursor is gone before a message box opens.
        const WaitCursor hourglass;
        cleaned = TidyRunner::clean(before, document->format().encoding);
    }
    if (!cleaned.failure.isEmpty()) {
        QMessageBox::warning(window_, tidyUpTitle, cleaned.failure);
        return;
    }
    // Tidy ends the page with a line break; the document keeps its own end.
    if (!before.endsWith(QLatin1Char('\n')) && cleaned.text.endsWith(QLatin1Char('\n')))
        cleaned.text.chop(1);
    // Counted after the line break is dropped, so that an added ending alone does not make a tidy
    // page look changed.
    const int changed = LineChanges::count(before, cleaned.text);
    if (changed == 0) {
        QMessageBox::information(window_, tidyUpTitle, QStringLiteral("Разметка уже в порядке: ни одна строка не изменится."));
        return;
    }
    if (QMessageBox::question(window_, tidyUpTitle,
                              QStringLiteral("Изменится строк: %1. Привести разметку в порядок?").arg(changed))
        != QMessageBox::Yes)
        return;
    RichTextBox *box = host_.richTextBox();
    const qint32 caret = box->selStart();
    box->replaceText(0, box->textLength(), cleaned.text);
    // The caret returns to the same offset, not the same word, and no further than the new end:
    // 900 becomes 700 in a text of 700.
    box->setSelStart(std::min(caret, box->textLength()));
    host_.HighlightTags(box);
    // The findings shown belong to the text before tidying, so an open panel gets a new check; a
    // closed one stays closed.
    if (!panel_->isHidden())
        check();
}
