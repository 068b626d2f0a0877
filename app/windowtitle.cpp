/*
 * Builds the window's caption anew on each change of the document's path or modified state, and
 * when a load starts or ends. A path set by showLoading takes precedence over the document's own
 * until it is cleared.
 */
#include "app/windowtitle.h"

#include "core/document/document.h"

#include <QFileInfo>
#include <QWidget>

namespace {

const QString programCaption = QStringLiteral("Tessarin V1.0");

// The path is empty before the first save.
QString caption(const QString &path, bool modified)
{
    // Only the last part of the path is shown: a modified /a/page.html begins the caption as
    // *page.html.
    const QString name = path.isEmpty() ? QStringLiteral("Без имени") : QFileInfo(path).fileName();
    return (modified ? QStringLiteral("*") : QString()) + name + QStringLiteral(" — ") + programCaption;
}

} // namespace

WindowTitle::WindowTitle(QWidget *window, Document *document)
    : QObject(window)
    , window_(window)
    , document_(document)
{
    connect(document, &Document::pathChanged, this, &WindowTitle::show);
    connect(document, &Document::modifiedChanged, this, &WindowTitle::show);
    show();
}

void WindowTitle::showLoading(const QString &path)
{
    loading_ = path;
    show();
}

void WindowTitle::show()
{
    // The text arriving counts as no change.
    window_->setWindowTitle(loading_.isEmpty() ? caption(document_->Pathik(), document_->isModified())
                                               : caption(loading_, false));
}
