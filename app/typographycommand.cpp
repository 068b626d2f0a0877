#include "app/typographycommand.h"

#include "core/checking/markupscanner.h"
#include "core/document/document.h"
#include "core/typography/typographer.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

namespace {

// The page's text runs within [from, to).
std::vector<Typographer::TextRun> textRuns(QStringView text, qsizetype from, qsizetype to)
{
    std::vector<Typographer::TextRun> runs;
    MarkupScanner::scan(text, {}, [&](qsizetype start, qsizetype end) {
        start = std::max(start, from);
        end = std::min(end, to);
        if (start < end)
            runs.push_back({start, end});
    });
    return runs;
}

} // namespace

TypographyCommand::TypographyCommand(EditorHost &host, QStatusBar *status, QObject *parent)
    : QObject(parent)
    , host_(host)
    , status_(status)
{
}

void TypographyCommand::attachTo(QMenu *menu)
{
    menu->addSeparator();
    QAction *action = menu->addAction(QStringLiteral("Типограф"));
    action->setObjectName(QStringLiteral("mnuTypographer"));
    connect(action, &QAction::triggered, this, &TypographyCommand::run);
}

void TypographyCommand::run()
{
    RichTextBox *box = host_.richTextBox();
    const QString text = host_.document()->text();
    const qint32 start = box->selStart();
    const qint32 length = box->selLength();
    const qint32 end = length > 0 ? start + length : qint32(text.size());
    const std::vector<Typographer::Replacement> corrections =
        Typographer::corrections(text, textRuns(text, length > 0 ? start : 0, end));
    status_->showMessage(QStringLiteral("Исправлено: %1").arg(corrections.size()));
    if (corrections.empty())
        return;
    qsizetype growth = 0;
    qsizetype caretShift = 0;
    {
        const UndoStep step(box);
        // From the last, so that the positions before each stay.
        for (auto it = corrections.rbegin(); it != corrections.rend(); ++it) {
            box->replaceText(qint32(it->position), qint32(it->length), it->text);
            const qsizetype change = it->text.size() - it->length;
            growth += change;
            if (it->position < start)
                caretShift += change;
        }
    }
    host_.HighlightTags(box);
    // The corrected selection stays selected; the caret stays by its text.
    box->setSelStart(qint32(start + caretShift));
    if (length > 0)
        box->setSelLength(qint32(length + growth));
    box->ensureCursorVisible();
}
