/*
 * Keeps the status bar's fields in step with one text box and its document. Signals from the box,
 * the document and the overwrite mode lead to showCaret, showFormat and showMode, which read the
 * current state afresh or take it from the signal. The reason for the code page is the one thing
 * remembered: showCodePageBasis stores it with the format it was told for, and showFormat drops it
 * once the format differs.
 */
#include "app/documentstatus.h"

#include "app/statusfield.h"
#include "core/document/document.h"
#include "editor/overwritemode.h"
#include "editor/richtextbox.h"

#include <QLabel>

#include <map>

namespace {

const QString codePageTip = QStringLiteral("Кодировка файла");

} // namespace

DocumentStatus::DocumentStatus(RichTextBox *box, QStatusBar *bar, QObject *parent)
    : QObject(parent)
    , box_(box)
    , document_(box->editorDocument())
    , caret_(addStatusField(bar, "caretPosition", QStringLiteral("Строка и столбец курсора")))
    , selection_(addStatusField(bar, "selectionLength", QStringLiteral("Длина выделения")))
    , codePage_(addStatusField(bar, "codePage", codePageTip))
    , lineBreak_(addStatusField(bar, "lineBreak", QStringLiteral("Перевод строки в файле")))
    , mode_(addStatusField(bar, "insertMode", QStringLiteral("Insert переключает вставку и замену")))
{
    auto *overwrite = new OverwriteMode(box);
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, &DocumentStatus::showCaret);
    // A selection can be dropped without the caret moving, so the position signal alone would
    // leave its length out of date.
    connect(box, &QPlainTextEdit::selectionChanged, this, &DocumentStatus::showCaret);
    connect(document_, &Document::formatChanged, this, &DocumentStatus::showFormat);
    connect(document_, &Document::mixedLineBreaksChanged, this, &DocumentStatus::showFormat);
    connect(overwrite, &OverwriteMode::switched, this, &DocumentStatus::showMode);
    // The signals tell changes only, so the fields are first filled by hand.
    showCaret();
    showFormat();
    showMode(overwrite->isOn());
}

void DocumentStatus::showCaret()
{
    const int caret = box_->textCursor().position();
    const int line = document_->lineAt(caret);
    const qint32 column = document_->toTextPosition(caret) - document_->toTextPosition(document_->lineStart(line));
    caret_->setText(QStringLiteral("Строка %1, столбец %2").arg(line + 1).arg(column + 1));
    const qint32 selected = box_->selLength();
    selection_->setVisible(selected > 0);
    selection_->setText(QStringLiteral("Выделено: %1").arg(selected));
}

void DocumentStatus::showFormat()
{
    static const std::map<LineBreak, QString> breakNames{
        {LineBreak::CrLf, QStringLiteral("CR LF")},
        {LineBreak::Lf, QStringLiteral("LF")},
        {LineBreak::Cr, QStringLiteral("CR")},
    };
    const DocumentFormat &format = document_->format();
    codePage_->setText(DocumentCodec::encodingName(format));
    // This also runs when only the mixing of line breaks changed; the format is then equal and the
    // reason stays in the tip.
    if (toldFormat_ && *toldFormat_ != format) {
        toldFormat_.reset();
        codePage_->setToolTip(codePageTip);
    }
    // Mixed breaks take precedence over the format's own kind. A new LineBreak value needs an
    // entry in the map, as at() throws for a missing key.
    lineBreak_->setText(document_->hasMixedLineBreaks() ? QStringLiteral("смешанные")
                                                        : breakNames.at(format.lineBreak));
}

void DocumentStatus::showCodePageBasis(CodePageBasis basis)
{
    static const std::map<CodePageBasis, QString> reasons{
        {CodePageBasis::Chosen, QStringLiteral("выбрана в меню «Кодировка»")},
        {CodePageBasis::ByteOrderMark, QStringLiteral("по метке порядка байтов (BOM) в начале файла")},
        {CodePageBasis::Bytes, QStringLiteral("по байтам файла")},
        {CodePageBasis::Declaration, QStringLiteral("объявлена в странице")},
        {CodePageBasis::Detection, QStringLiteral("определена по буквам текста")},
        {CodePageBasis::Assumed, QStringLiteral("не определена, принята Windows-1251; "
                                                "другую выберите в меню «Кодировка»")},
    };
    // Must be the format the file was just read in, so call this after the document has it. Each
    // basis needs an entry above, or at() throws.
    toldFormat_ = document_->format();
    codePage_->setToolTip(codePageTip + QStringLiteral(": ") + reasons.at(basis));
}

void DocumentStatus::showMode(bool overwrite)
{
    mode_->setText(overwrite ? QStringLiteral("Замена") : QStringLiteral("Вставка"));
}
