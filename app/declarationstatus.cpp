#include "app/declarationstatus.h"

#include "core/document/charsetdeclaration.h"
#include "core/document/document.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

constexpr int pauseMs = 300;

} // namespace

DeclarationStatus::DeclarationStatus(Document &document, QWidget *parent)
    : QWidget(parent)
    , document_(document)
    , warning_(new QLabel(this))
    , correct_(new QToolButton(this))
    , reopen_(new QToolButton(this))
{
    setObjectName(QStringLiteral("declarationStatus"));
    warning_->setObjectName(QStringLiteral("declarationWarning"));
    correct_->setObjectName(QStringLiteral("correctDeclaration"));
    reopen_->setObjectName(QStringLiteral("reopenInDeclared"));
    correct_->setText(QStringLiteral("Исправить"));
    // Small as the status bar's other fields, and never taking the focus from the text.
    for (QToolButton *button : {correct_, reopen_}) {
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
    }
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(warning_);
    layout->addWidget(correct_);
    layout->addWidget(reopen_);

    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &DeclarationStatus::refresh);
    // A new text, format or path is looked at as soon as all of them are
    // there (they often come together). Typing in the head is looked at
    // once it pauses.
    const auto soon = [this] { pause_.start(0); };
    const auto later = [this] {
        if (!pause_.isActive() || pause_.interval() != 0)
            pause_.start(pauseMs);
    };
    connect(&document, &Document::edited, this, [later](const TextEdit &edit) {
        if (edit.documentPos <= CharsetDeclaration::searchedLength)
            later();
    });
    connect(&document, &Document::replaced, this, soon);
    connect(&document, &Document::formatChanged, this, soon);
    connect(&document, &Document::pathChanged, this, soon);
    connect(correct_, &QToolButton::clicked, this, &DeclarationStatus::correctionRequested);
    connect(reopen_, &QToolButton::clicked, this, [this] { emit reopenRequested(declared_); });
    refresh();
}

void DeclarationStatus::refresh()
{
    const QString head = document_.head(CharsetDeclaration::searchedLength);
    const DocumentFormat &format = document_.format();
    const std::optional<CharsetDeclaration> declaration = CharsetDeclaration::find(head);
    const bool disagrees = declaration && declaration->encoding != format.encoding;
    if (disagrees) {
        const QString fileCodePage = DocumentCodec::encodingName(format);
        warning_->setText(QStringLiteral("Объявлена «%1»").arg(declaration->name));
        warning_->setToolTip(QStringLiteral("Страница объявляет кодировку «%1», а файл сохраняется в %2")
                                 .arg(declaration->name, fileCodePage));
        correct_->setToolTip(QStringLiteral("Объявить в странице кодировку файла, %1").arg(fileCodePage));
    }
    // The declared code page may be the right one for the file's bytes.
    const bool canReopen = disagrees && declaration->encoding && !document_.Pathik().isEmpty();
    if (canReopen) {
        declared_ = *declaration->encoding;
        const QString declared = DocumentCodec::encodingName(declared_);
        reopen_->setText(QStringLiteral("Открыть в %1").arg(declared));
        reopen_->setToolTip(QStringLiteral("Открыть файл заново в кодировке %1").arg(declared));
    }
    // Hidden, the widget takes no room in the status bar.
    setVisible(disagrees);
    reopen_->setVisible(canReopen);
}
