#pragma once
// The tab "Шаблоны" and its commands: the panel of templates and of the
// user's own snippets, Файл → "Сохранить как шаблон…", which keeps the
// document as one of the user's templates, and Инструменты → "Мои
// заготовки…", which edits the snippets. Every window shares one library of
// templates.

#include <QObject>

class DocumentFiles;
class EditorHost;
class Palette;
class QFrame;
class QMenu;
class TemplateLibrary;
class TemplatePanel;

class TemplatesTab : public QObject
{
    Q_OBJECT
public:
    TemplatesTab(EditorHost &host, DocumentFiles &files, Palette &palette, QFrame *panel,
                 QObject *parent);

    void attachTo(QMenu *fileMenu, QMenu *toolsMenu);

    // The library all windows share, over the user's data folder.
    static TemplateLibrary &library();

private:
    void saveAsTemplate();
    void editSnippets();
    // What a key does in the window already, for the snippets' keys.
    QString takenBy(const QKeySequence &key) const;

    EditorHost &host_;
    TemplatePanel *panel_;
};
