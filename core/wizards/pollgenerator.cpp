/*
 * Assembles a mail form as a list of HTML pieces in the order of their insertion. Both polls begin
 * with addOpening(), go on with their own input fields and end with the buttons and the closing of
 * the form. With a table, groups of pieces are wrapped in rows whose opening and closing are added
 * by separate calls, so a change to one condition must be matched at its partner.
 */
#include "core/wizards/pollgenerator.h"

namespace {

const QString crlf = QStringLiteral("\r\n");
const QString tableOpening = QStringLiteral("<table border=\"1\">\r\n");
const QString centredRowOpening = QStringLiteral("<tr><td><center>\r\n");
const QString rowOpening = QStringLiteral("<tr><td>\r\n");
const QString rowClosing = QStringLiteral("</td></tr>\r\n");
// Closes the last row as well, so no rowClosing goes before it.
const QString tableClosing = QStringLiteral("</td></tr></table>\r\n");
const QString formClosing = QStringLiteral("</form>");

QString formOpening(const QString &address, const QString &subject)
{
    return QStringLiteral("<form action=\"mailto:") + address + QStringLiteral("?subject=") + subject
        + QStringLiteral("\" Name=\"\" enctype=\"text/plain\" method=\"post\">") + crlf;
}

QString titleLine(const QString &title)
{
    return title + QStringLiteral("<br>") + crlf;
}

QString radioAnswer(const QString &answer, bool preselected)
{
    // The answer is both the value sent and the label shown. The shared name makes the buttons one
    // group, in which only one can be chosen.
    return QStringLiteral("<input type=\"radio\" name=\"otvet1\" value=\"") + answer
        + (preselected ? QStringLiteral("\" checked>") : QStringLiteral("\">")) + answer
        + QStringLiteral("<br>") + crlf;
}

QString inputButton(const char *type, const QString &caption)
{
    // Only the type goes through arg(); the caption is appended afterwards, so a %1 typed in it
    // stays as it is.
    return QStringLiteral("<input type=\"%1\" value=\"").arg(QLatin1String(type)) + caption
        + QStringLiteral("\">");
}

// Collects pieces, some of them only under a condition.
class Pieces
{
public:
    void add(const QString &piece) { list_ << piece; }
    // The piece is an argument and so is built even when it is then left out; building it must
    // have no side effects.
    void addIf(bool condition, const QString &piece)
    {
        if (condition)
            list_ << piece;
    }
    // Moves the list out, so it is called once, after the last piece.
    QStringList take() { return std::move(list_); }

private:
    QStringList list_;
};

// What both kinds of poll start with: the form, the title and the opening of
// the row that holds the answers.
void addOpening(Pieces &pieces, bool table, const QString &address, const QString &subject,
                const QString &title)
{
    pieces.addIf(table, tableOpening);
    pieces.add(formOpening(address, subject));
    pieces.addIf(table, centredRowOpening);
    pieces.add(titleLine(title));
    // The title has this row to itself; the row opened next is left for the caller to close.
    pieces.addIf(table, rowClosing);
    pieces.addIf(table, rowOpening);
}

} // namespace

const std::array<WrapMethod, 3> &wrapMethods()
{
    // Static, so the returned reference stays valid after the call.
    static const std::array<WrapMethod, 3> methods{{
        {"Перенос слов не происходит", "off"},
        {"Перенос отображается, но в письме его не будет", "virtual"},
        {"Перенос происходит", "physical"},
    }};
    return methods;
}

QStringList ratingPollPieces(const RatingPoll &poll)
{
    Pieces pieces;
    addOpening(pieces, poll.table, poll.address, poll.subject, poll.title);
    // Answers A, empty, C, empty, empty give two pieces, A checked and C not.
    for (std::size_t i = 0; i < poll.answers.size(); ++i)
        pieces.addIf(!poll.answers[i].isEmpty(), radioAnswer(poll.answers[i], i == 0));
    pieces.addIf(poll.table, rowClosing);
    pieces.addIf(poll.table, centredRowOpening);
    pieces.add(inputButton("submit", poll.sendCaption));
    pieces.addIf(poll.table, tableClosing);
    pieces.add(formClosing);
    return pieces.take();
}

QStringList opinionPollPieces(const OpinionPoll &poll)
{
    // The sender has a row of its own only inside a table; without one its field is added bare.
    const bool senderRow = poll.table && poll.senderItem;
    Pieces pieces;
    addOpening(pieces, poll.table, poll.address, poll.subject, poll.title);
    pieces.add(QStringLiteral("<textarea name=\"textina\" cols=\"") + poll.columns
               + QStringLiteral("\" rows=\"") + poll.rows + QStringLiteral("\" wrap=\"") + poll.wrap
               + QStringLiteral("\">") + poll.opinion + QStringLiteral("</textarea><br>"));
    pieces.addIf(poll.table, rowClosing);
    pieces.addIf(senderRow, rowOpening);
    pieces.addIf(poll.senderItem,
                 QStringLiteral("Отправитель<INPUT TYPE=\"text\" SIZE=\"") + poll.senderLength
                     + QStringLiteral("\" VALUE=\"") + poll.sender
                     + QStringLiteral("\" name=\"otpravil\">"));
    pieces.addIf(senderRow, rowClosing);
    // The last row holds the buttons and is closed by tableClosing.
    pieces.addIf(poll.table, rowOpening);
    pieces.addIf(poll.clearButton, inputButton("reset", poll.clearCaption));
    pieces.add(inputButton("submit", poll.sendCaption));
    pieces.addIf(poll.table, tableClosing);
    pieces.add(formClosing);
    return pieces.take();
}
