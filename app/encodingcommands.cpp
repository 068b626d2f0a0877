/*
 * Fills a submenu of the file menu with an entry per code page for reopening the file and another
 * for saving it, and keeps the charset the page declares in step with the code page of the
 * document's format. Reopening goes through DocumentFiles once the current document may be
 * dropped. Saving and correcting share one routine, which looks for the declaration in the head of
 * the text and edits it through the surface.
 */
#include "app/encodingcommands.h"

#include "app/documentfiles.h"
#include "core/document/charsetdeclaration.h"
#include "core/document/document.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"

#include <QMenu>

namespace {

// The part of a code page's name in the entries' object names.
QString nameKey(TextEncoding encoding)
{
    QString key = DocumentCodec::encodingName(encoding);
    key.remove(QLatin1Char('-'));
    return key;
}

} // namespace

EncodingCommands::EncodingCommands(EditorHost &host, DocumentFiles &files, QObject *parent)
    : QObject(parent)
    , host_(host)
    , files_(files)
{
    setObjectName(QStringLiteral("encodingCommands"));
}

void EncodingCommands::attachTo(QMenu *fileMenu)
{
    QMenu *menu = fileMenu->addMenu(QStringLiteral("Кодировка"));
    menu->setObjectName(QStringLiteral("mnuEncoding"));
    struct Group {
        const char *objectName;
        const char *text; // %1: the code page
        void (EncodingCommands::*run)(TextEncoding);
    };
    constexpr Group groups[] = {
        {"mnuReopenIn", "Открыть заново в %1", &EncodingCommands::reopenIn},
        {"mnuSaveIn", "Сохранить в %1", &EncodingCommands::saveIn},
    };
    Document *document = host_.document();
    for (const Group &group : groups) {
        if (!menu->isEmpty())
            menu->addSeparator();
        for (const TextEncoding encoding : DocumentCodec::encodings()) {
            QAction *action = menu->addAction(QString::fromUtf8(group.text).arg(DocumentCodec::encodingName(encoding)));
            action->setObjectName(QLatin1String(group.objectName) + nameKey(encoding));
            // The method pointer and the code page are captured by value, because group and
            // encoding are gone by the time an entry is triggered.
            connect(action, &QAction::triggered, this, [this, run = group.run, encoding] { (this->*run)(encoding); });
        }
    }
    // Reopening needs a file.
    const auto enableReopen = [menu, document] {
        // Entries are told apart by the start of their object names, so the prefix has to stay the
        // same as in groups; the saving entries are left enabled.
        for (QAction *action : menu->actions()) {
            if (action->objectName().startsWith(QLatin1String("mnuReopenIn")))
                action->setEnabled(!document->Pathik().isEmpty());
        }
    };
    connect(document, &Document::pathChanged, menu, enableReopen);
    enableReopen();
}

void EncodingCommands::reopenIn(TextEncoding encoding)
{
    const QString path = host_.document()->Pathik();
    // Without a path mayDropDocument is not called at all.
    if (!path.isEmpty() && files_.mayDropDocument())
        files_.openFile(path, encoding);
}

void EncodingCommands::saveIn(TextEncoding encoding)
{
    Document *document = host_.document();
    DocumentFormat format = document->format();
    // A UTF-8 file keeps its byte order mark.
    format.byteOrderMark = format.byteOrderMark && format.encoding == encoding;
    format.encoding = encoding;
    format.declarationDecides = false;
    // The declaration first: the status shows both changed at once.
    declare(encoding);
    document->setFormat(format);
    files_.save();
}

void EncodingCommands::correctDeclaration()
{
    Document *document = host_.document();
    declare(document->format().encoding);
}

void EncodingCommands::declare(TextEncoding encoding)
{
    Document *document = host_.document();
    RichTextBox *box = host_.richTextBox();
    const QString head = document->head(CharsetDeclaration::searchedLength);
    const std::optional<CharsetDeclaration> declaration = CharsetDeclaration::find(head);
    // A declared name that matches no known code page has an empty encoding, which never equals
    // the argument, so it is rewritten as well. A match returns before any edit or recolouring.
    if (declaration && declaration->encoding == encoding)
        return;
    if (declaration) {
        box->replaceText(qint32(declaration->position), qint32(declaration->length),
                         DocumentCodec::charsetName(encoding));
    } else if (const std::optional<qsizetype> at = CharsetDeclaration::insertionPoint(head)) {
        box->insertText(qint32(*at), document->lineBreakText() + CharsetDeclaration::element(encoding));
    } else {
        // With neither a declaration nor a place for one the text stays as it is, and saveIn still
        // sets the format and saves.
        return;
    }
    host_.HighlightTags(box);
}
