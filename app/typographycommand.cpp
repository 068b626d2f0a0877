#include "app/typographycommand.h"

#include "core/checking/markupscanner.h"
#include "core/document/document.h"
#include "core/typography/typographer.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/textreplacements.h"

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
    const std::vector<TextReplacement> corrections = Typographer::corrections(
        text, textRuns(text, length > 0 ? start : 0, length > 0 ? start + length : text.size()));
    status_->showMessage(QStringLiteral("Исправлено: %1").arg(corrections.size()));
    if (corrections.empty())
        return;
    // The tag colouring follows the edits.
    applyReplacements(box, corrections);
    box->ensureCursorVisible();
}
