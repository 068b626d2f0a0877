#include "preview/documentpage.h"

#include "core/document/document.h"
#include "core/document/documentcodec.h"
#include "editor/editorhost.h"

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
    return {path, host.programPath(), document->fileBytes(format),
            DocumentCodec::charsetName(format.encoding), {}};
}
