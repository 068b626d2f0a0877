#include "app/declarationstatus.h"

#include "core/document/charsetdeclaration.h"
#include "core/document/document.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

namespace {

constexpr int pauseMs = 300;

} // namespace

DeclarationStatus::DeclarationStatus(Document &document, QWidget *parent)
    : QWidget(parent)
    , document_(document)
    , warning_(new QLabel(this))
    , correct_(new QPushButton(QStringLiteral("Исправить объявление"), this))
    , reopen_(new QPushButton(this))
{
    setObjectName(QStringLiteral("declarationStatus"));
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

    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &DeclarationStatus::refresh);
    // A new format or path often comes with a new text: looked at as soon as
    // both are there. Typing is looked at once it pauses.
    const auto soon = [this] { pause_.start(0); };
    const auto later = [this] {
        if (!pause_.isActive() || pause_.interval() != 0)
            pause_.start(pauseMs);
    };
    connect(document.textDocument(), &QTextDocument::contentsChanged, this, later);
    connect(&document, &Document::formatChanged, this, soon);
    connect(&document, &Document::pathChanged, this, soon);
    connect(correct_, &QPushButton::clicked, this, &DeclarationStatus::correctionRequested);
    connect(reopen_, &QPushButton::clicked, this, [this] { emit reopenRequested(declared_); });
    refresh();
}

void DeclarationStatus::refresh()
{
    const QString head = document_.head(CharsetDeclaration::searchedLength);
    const DocumentFormat format = DocumentCodec::formatForSave(document_.format(), head);
    document_.setFormat(format);
    const std::optional<CharsetDeclaration> declaration = CharsetDeclaration::find(head);
    const bool disagrees = declaration && declaration->encoding != format.encoding;
    if (disagrees) {
        warning_->setText(QStringLiteral("Объявлена кодировка «%1»").arg(declaration->name));
        warning_->setToolTip(QStringLiteral("Страница объявляет кодировку «%1», а файл сохраняется в %2")
                                 .arg(declaration->name, DocumentCodec::encodingName(format)));
    }
    // The declared code page may be the right one for the file's bytes.
    const bool canReopen = disagrees && declaration->encoding && !document_.Pathik().isEmpty();
    if (canReopen) {
        declared_ = *declaration->encoding;
        reopen_->setText(QStringLiteral("Открыть заново в %1").arg(DocumentCodec::encodingName(declared_)));
    }
    // Hidden, the widget takes no room in the status bar.
    setVisible(disagrees);
    reopen_->setVisible(canReopen);
}
