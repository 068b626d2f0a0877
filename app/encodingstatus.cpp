/*
 * Shows the code page the document would be saved in and, when the page declares something else, a
 * warning with one or two buttons. One refresh method rebuilds all of it from the head of the text
 * and the document's format; format and path changes call it at once, text changes through a
 * timer. The buttons change nothing themselves: they emit signals and leave the work to whoever is
 * connected.
 */
#include "app/encodingstatus.h"

#include "core/document/charsetdeclaration.h"
#include "core/document/document.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

namespace {

constexpr int pauseMs = 300;

} // namespace

EncodingStatus::EncodingStatus(Document &document, QWidget *parent)
    : QWidget(parent)
    , document_(document)
    , encoding_(new QLabel(this))
    , warning_(new QLabel(this))
    , correct_(new QPushButton(QStringLiteral("Исправить объявление"), this))
    , reopen_(new QPushButton(this))
{
    setObjectName(QStringLiteral("encodingStatus"));
    encoding_->setObjectName(QStringLiteral("encodingName"));
    encoding_->setToolTip(QStringLiteral("Кодировка, в которой файл сохраняется"));
    warning_->setObjectName(QStringLiteral("declarationWarning"));
    correct_->setObjectName(QStringLiteral("correctDeclaration"));
    reopen_->setObjectName(QStringLiteral("reopenInDeclared"));
    for (QPushButton *button : {correct_, reopen_})
        button->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(warning_);
    layout->addWidget(correct_);
    layout->addWidget(reopen_);
    layout->addWidget(encoding_);

    pause_.setSingleShot(true);
    pause_.setInterval(pauseMs);
    connect(&pause_, &QTimer::timeout, this, &EncodingStatus::refresh);
    // Each change restarts the single-shot timer, so refresh runs 300 ms after the last one:
    // changes at 0, 200 and 400 ms lead to one refresh at about 700 ms.
    connect(document.textDocument(), &QTextDocument::contentsChanged, &pause_, qOverload<>(&QTimer::start));
    connect(&document, &Document::formatChanged, this, &EncodingStatus::refresh);
    connect(&document, &Document::pathChanged, this, &EncodingStatus::refresh);
    connect(correct_, &QPushButton::clicked, this, &EncodingStatus::correctionRequested);
    connect(reopen_, &QPushButton::clicked, this, [this] { emit reopenRequested(declared_); });
    refresh();
}

void EncodingStatus::refresh()
{
    const QString head = document_.head(CharsetDeclaration::searchedLength);
    const DocumentFormat format = DocumentCodec::formatForSave(document_.format(), head);
    encoding_->setText(DocumentCodec::encodingName(format));
    const std::optional<CharsetDeclaration> declaration = CharsetDeclaration::find(head);
    // No declaration counts as agreement. A declared name that is not recognised has an empty
    // encoding, which differs from any code page, so the warning appears but the button for
    // reopening does not.
    const bool disagrees = declaration && declaration->encoding != format.encoding;
    if (disagrees) {
        warning_->setText(QStringLiteral("Объявлена кодировка «%1»").arg(declaration->name));
        warning_->setToolTip(QStringLiteral("Страница объявляет кодировку «%1», а файл сохраняется в %2")
                                 .arg(declaration->name, DocumentCodec::encodingName(format)));
    }
    // The declared code page may be the right one for the file's bytes.
    const bool canReopen = disagrees && declaration->encoding && !document_.Pathik().isEmpty();
    // declared_ changes only together with the button's text, so a click asks for the code page
    // the button names.
    if (canReopen) {
        declared_ = *declaration->encoding;
        reopen_->setText(QStringLiteral("Открыть заново в %1").arg(DocumentCodec::encodingName(declared_)));
    }
    warning_->setVisible(disagrees);
    correct_->setVisible(disagrees);
    reopen_->setVisible(canReopen);
}
