#pragma once
// The "Кодировка" submenu of the file menu: open the file again in another
// code page, save it in another one with the page's declaration rewritten to
// match, and correct a declaration that disagrees with the file's code page.

#include "core/document/documentcodec.h"

#include <QObject>

class DocumentFiles;
class EditorHost;
class QMenu;

class EncodingCommands : public QObject
{
    Q_OBJECT
public:
    EncodingCommands(EditorHost &host, DocumentFiles &files, QObject *parent);

    void attachTo(QMenu *fileMenu);

    // Reads the document's file again in the code page; a changed document
    // is asked about first.
    void reopenIn(TextEncoding encoding);
    // From now on the document is written in the code page; its page says so.
    void saveIn(TextEncoding encoding);
    // Makes the page declare the code page its file is written in.
    void correctDeclaration();

private:
    // Rewrites or adds the page's declaration, as one undo step.
    void declare(TextEncoding encoding);

    EditorHost &host_;
    DocumentFiles &files_;
};
