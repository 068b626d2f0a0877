/*
 * Gathers what the browser needs to show a window's document: path, program folder, bytes and
 * character set. The right to use the network is then worked out from the path and the folder.
 */
#include "preview/documentpage.h"

#include "core/document/document.h"
#include "core/document/documentcodec.h"
#include "core/preview/networkfolders.h"
#include "editor/editorhost.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Where a document without a file is taken to be: its pictures are looked
// for in the program's folder.
const QString unsavedName = QStringLiteral("NoName.html");

} // namespace

BrowserPage documentPage(const EditorHost &host)
{
    const Document *document = host.document();
    const DocumentFormat &format = document->format();
    const QString path = document->Pathik().isEmpty() ? host.programPath() + unsavedName
                                                      : document->Pathik();
    BrowserPage page{path, host.programPath(), document->fileBytes(format),
                     DocumentCodec::charsetName(format.encoding), {}};
    // Set last, because the check reads the path and program folder already in the page.
    page.network = mayUseNetwork(page);
    return page;
}

bool inFolderOfItsOwn(const BrowserPage &page)
{
    // Cleaning drops a trailing slash, so "/app/" and "/app" compare equal. Only the very same
    // folder counts as the program's: a document in "/app/pages" is in a folder of its own.
    return QDir::cleanPath(QFileInfo(page.path).absolutePath())
           != QDir::cleanPath(QFileInfo(page.programFolder).absoluteFilePath());
}

bool mayUseNetwork(const BrowserPage &page)
{
    return inFolderOfItsOwn(page) && NetworkFolders::allowsPage(page.path);
}
