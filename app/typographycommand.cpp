/*
 * Turns one menu action into a set of text edits. The markup model splits the chosen range into
 * pieces, the text pieces become runs, Typographer works out corrections from the page's text and
 * those runs, and the box takes them. Tags and other markup take no part as runs.
 */
#include "app/typographycommand.h"

#include "core/document/document.h"
#include "core/markup/documentmarkup.h"
#include "core/typography/typographer.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/textreplacements.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTextCursor>

#include <algorithm>

namespace {

// The page's text runs within [from, to) of the text document, in text() positions.
std::vector<Typographer::TextRun> textRuns(const DocumentMarkup &markup, const Document &document, int from, int to)
{
    std::vector<Typographer::TextRun> runs;
    for (const MarkupModel::Piece &piece : markup.model().pieces(from, to)) {
        // A piece can reach past either end of the range, so it is cut to fit: with a range of 10
        // to 20, a piece at 5 to 14 gives the run 10 to 14.
        const int start = std::max(piece.start, from);
        const int end = std::min(piece.end, to);
        if (piece.kind == MarkupModel::Kind::Text && start < end)
            runs.push_back({document.toTextPosition(start), document.toTextPosition(end)});
    }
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
    const Document &document = *host_.document();
    const QTextCursor selection = box->textCursor();
    const bool selected = selection.hasSelection();
    // The range is in text document positions, while the runs come back in text() positions,
    // matching the document.text() handed to Typographer next.
    const std::vector<Typographer::TextRun> runs =
        textRuns(*host_.markup(), document, selected ? selection.selectionStart() : 0,
                 selected ? selection.selectionEnd() : host_.markup()->model().length());
    const std::vector<TextReplacement> corrections = Typographer::corrections(document.text(), runs);
    status_->showMessage(QStringLiteral("Исправлено: %1").arg(corrections.size()));
    // The count is shown even when it is 0, but then no edit is made.
    if (corrections.empty())
        return;
    // The tag colouring follows the edits.
    applyReplacements(box, corrections);
    box->ensureCursorVisible();
}
