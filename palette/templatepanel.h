#pragma once
// Panel 7, "Шаблоны": a button for each template, which starts a new
// document from it, then a button for each of the user's own snippets,
// which inserts it at the caret. The buttons join the palette's control
// array from index 41 on and share its click handler; they follow the
// template library and the snippets setting, so a change in any window
// shows in every one. A right click on a template of the user's offers to
// rename or remove it. Buttons that do not fit the panel's width are offered
// in the menu of its last button, "»".
//
// A snippet with a key gets an action of the window with that shortcut,
// which presses its button.

#include "core/templates/templatelibrary.h"

#include <QList>
#include <QObject>

#include <functional>
#include <vector>

class Palette;
class QAction;
class QFrame;
class QPushButton;
struct PaletteRow;

class TemplatePanel : public QObject
{
    Q_OBJECT
public:
    static constexpr int firstIndex = 41;

    // startDocument makes a new document from a template's, asking about
    // unsaved changes first.
    TemplatePanel(Palette &palette, QFrame *panel, TemplateLibrary &library,
                  std::function<void(const StartDocument &)> startDocument, QObject *parent);

    // The actions of the snippets' keys.
    const QList<QAction *> &keyActions() const { return keys_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    std::vector<PaletteRow> templateRows(const QList<PageTemplate> &pages, int &index);
    std::vector<PaletteRow> snippetRows(int &index);
    void startFrom(const PageTemplate &page);
    void layOut();
    void offerOwnMenu(const PageTemplate &page, QPushButton *button);
    void renameOwn(const PageTemplate &page);
    void removeOwn(const PageTemplate &page);
    void showMore();

    Palette &palette_;
    QFrame *panel_;
    TemplateLibrary &library_;
    std::function<void(const StartDocument &)> startDocument_;
    QList<int> indices_; // of the panel's buttons, in their order
    int firstSnippet_ = 0; // the first snippet's place among them
    QList<QAction *> keys_;
    QPushButton *more_;
};
