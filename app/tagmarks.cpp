/*
 * Changes of the markup, the caret or the view do not mark anything themselves; they start one
 * zero-length timer, and mark runs when the event loop is reached again, once for however many
 * signals came. It builds two separate lists, the shaded pair and the mistakes in sight, from the
 * markup model as it is at that moment. Each list replaces the surface's marks of its kind only if
 * it differs from them.
 */
#include "app/tagmarks.h"

#include "core/document/document.h"
#include "core/markup/documentmarkup.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <algorithm>

namespace {

// Pale green on a light background; the surface shows it in its palette's shade.
const QColor pairShade(0xC8, 0xEE, 0xC8);

QString nameOf(const MarkupModel &model, const TextParts &text, int tag)
{
    const Markup::Tag t = model.tag(tag);
    return text.mid(t.nameStart(), t.nameEnd - t.nameStart());
}

QString messageOf(const MarkupModel &model, const TextParts &text, const MarkupModel::Mistake &mistake)
{
    const QString name = nameOf(model, text, mistake.tag);
    if (mistake.kind == MarkupModel::Mistake::Kind::Unclosed)
        return QStringLiteral("Тэг <%1> не закрыт").arg(name);
    // Without a partner to name, a ClosesOther mistake falls through to the message for an end tag
    // that closes nothing.
    const int closed = model.partner(mistake.tag);
    if (mistake.kind == MarkupModel::Mistake::Kind::ClosesOther && closed >= 0)
        return QStringLiteral("Тэг </%1> закрывает тэг <%2>: имена не совпадают").arg(name, nameOf(model, text, closed));
    return QStringLiteral("Тэг </%1> ничего не закрывает: открытого <%1> перед ним нет").arg(name);
}

// Order counts: the same marks in another order are taken as different, so mark must build its
// lists in a steady order.
bool sameMarks(const QList<QTextEdit::ExtraSelection> &a, const QList<QTextEdit::ExtraSelection> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto &x, const auto &y) {
        return x.cursor.selectionStart() == y.cursor.selectionStart()
               && x.cursor.selectionEnd() == y.cursor.selectionEnd() && x.format == y.format;
    });
}

void show(RichTextBox *box, RichTextBox::MarkKind kind, const QList<QTextEdit::ExtraSelection> &marks)
{
    // New marks draw the surface anew; the old ones have followed the edits.
    if (!sameMarks(marks, box->marks(kind)))
        box->setMarks(kind, marks);
}

} // namespace

TagMarks::TagMarks(EditorHost &host, QObject *parent) : QObject(parent), host_(host)
{
    marking_.setSingleShot(true);
    marking_.setInterval(0);
    connect(&marking_, &QTimer::timeout, this, &TagMarks::mark);
    const auto later = [this] { marking_.start(); };
    connect(host.markup(), &DocumentMarkup::changed, this, later);
    connect(host.markup(), &DocumentMarkup::reset, this, later);
    RichTextBox *box = host.richTextBox();
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, later);
    // Scrolls and new sizes end in an update of the whole surface.
    connect(box, &QPlainTextEdit::updateRequest, this, [this, box](const QRect &area, int dy) {
        // Smaller updates, such as the blinking caret's, show no new text and are passed over.
        if (dy != 0 || area.contains(box->viewport()->rect()))
            marking_.start();
    });
}

void TagMarks::mark()
{
    // The marks stay as they are and the timer is not started again, so the next pass needs a new
    // signal.
    if (host_.document()->isTakingText())
        return;
    RichTextBox *box = host_.richTextBox();
    const MarkupModel &model = host_.markup()->model();
    const TextParts text = host_.markup()->text();
    const auto markOf = [&](int tag, const QTextCharFormat &format) {
        const Markup::Tag t = model.tag(tag);
        return box->markBetween(t.start, t.end, format);
    };

    QList<QTextEdit::ExtraSelection> pair;
    const int caret = box->textCursor().position();
    // The caret stands between two characters. The tag at the caret is preferred; failing that,
    // the one ending right before it counts, so <b>| still shades <b>.
    const int tag = model.tagAt(caret) >= 0 ? model.tagAt(caret) : model.tagAt(caret - 1);
    const int partner = tag >= 0 ? model.partner(tag) : -1;
    if (partner >= 0) {
        QTextCharFormat shade;
        shade.setBackground(pairShade);
        // The lower index goes first whichever tag the caret is in, so moving from the start tag
        // to its end tag gives an equal list and no redraw.
        pair << markOf(std::min(tag, partner), shade) << markOf(std::max(tag, partner), shade);
    }
    // Without a partner the list is empty, which removes the earlier shading.
    show(box, RichTextBox::MarkKind::MatchingTags, pair);

    QList<QTextEdit::ExtraSelection> mistakes;
    const auto [top, bottom] = box->positionsInSight();
    for (const MarkupModel::Mistake &mistake : model.mistakesIn(top, bottom + 1))
        mistakes << markOf(mistake.tag, RichTextBox::faultFormat(Qt::red, messageOf(model, text, mistake)));
    show(box, RichTextBox::MarkKind::MarkupMistakes, mistakes);
}
