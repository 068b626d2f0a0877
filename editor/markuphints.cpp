/*
 * Keeps two kinds of help up to date on the surface: a hover function that asks the markup model,
 * and the underlines of obsolete names in view. Edits, resets, scrolls and a switch of the sight
 * colouring restart one timer, and its timeout searches the visible stretch again.
 */
#include "editor/markuphints.h"

#include "core/markup/documentmarkup.h"
#include "core/markup/markuphelp.h"
#include "editor/richtextbox.h"

#include <QScrollBar>

#include <algorithm>

MarkupHints::MarkupHints(RichTextBox *box, DocumentMarkup &markup, QObject *parent)
    : QObject(parent)
    , box_(box)
    , markup_(markup)
{
    box_->setHoverText([this](int position) {
        return MarkupHelp::describeAt(markup_.model(), markup_.text(), position);
    });
    // Starting a running timer begins its wait anew, so a burst of keys or scroll steps ends in
    // one search, markDelay after the last.
    marking_.setSingleShot(true);
    marking_.setInterval(markDelay);
    connect(&marking_, &QTimer::timeout, this, &MarkupHints::markObsolete);
    const auto later = [this] { marking_.start(); };
    connect(&markup_, &DocumentMarkup::changed, this, later);
    connect(box_, &RichTextBox::sightColouringChanged, this, later);
    connect(&markup_, &DocumentMarkup::reset, this, later);
    connect(box_->verticalScrollBar(), &QScrollBar::valueChanged, this, later);
    marking_.start();
}

void MarkupHints::markObsolete()
{
    const auto [top, bottom] = box_->positionsInSight();
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::DotLine);
    format.setUnderlineColor(QColor(0x80, 0x80, 0x80));
    // With the sight colouring off this list stays empty, and the comparison below then takes away
    // marks still shown.
    QList<QTextEdit::ExtraSelection> marks;
    // Only the colouring of the whole markup shows them.
    if (box_->sightColouring()) {
        for (const auto &[from, to] : MarkupHelp::obsoleteNamesIn(markup_.model(), markup_.text(), top, bottom + 1))
            marks << box_->markBetween(from, to, format);
    }
    // New marks draw the surface anew; the old ones have followed the edits.
    const QList<QTextEdit::ExtraSelection> &shown = box_->marks(RichTextBox::MarkKind::ObsoleteMarkup);
    const auto same = [](const QTextEdit::ExtraSelection &a, const QTextEdit::ExtraSelection &b) {
        return a.cursor.selectionStart() == b.cursor.selectionStart() && a.cursor.selectionEnd() == b.cursor.selectionEnd();
    };
    // Lists of different length count as different too. Formats need no comparing, since each mark
    // here has the same one.
    if (!std::equal(marks.begin(), marks.end(), shown.begin(), shown.end(), same))
        box_->setMarks(RichTextBox::MarkKind::ObsoleteMarkup, marks);
}
