#pragma once
// What the palette, the wizards and the commands use of the window that
// hosts an editing surface: the surface, its document and its markup, the two ways the
// program itself edits the text, the tag colouring and the program's folder.

#include <QString>
#include <QStringList>

class Document;
class DocumentMarkup;
class RichTextBox;

class EditorHost
{
public:
    virtual RichTextBox *richTextBox() const = 0;
    virtual Document *document() const = 0;
    // The markup model of the document, kept in step with its edits.
    virtual DocumentMarkup *markup() const = 0;
    // The folder of the program's own files, ending with a separator.
    virtual QString programPath() const = 0;

    // Inserts at the caret as one undoable edit; the caret ends after it.
    virtual void AddText(const QString &text) = 0;
    // Removes characters as one undoable edit and drops the colouring.
    virtual void RemoveText(qint32 start, qint32 length) = 0;
    // Colours the tags of the box's whole text while highlighting is on.
    virtual void HighlightTags(RichTextBox *box) = 0;

protected:
    ~EditorHost() = default;
};

// Each piece through AddText, in order, the whole as one undoable step.
void insertPieces(EditorHost &host, const QStringList &pieces);
