#pragma once
// Вид → "Раскраска": the design's tag colouring («Тэги по виду») or the
// colours of the whole markup («Вся разметка»), a setting every window
// follows. The whole markup is coloured from the document's markup model,
// only where the surface shows it and as the model follows the edits; other
// parts of the program may lay colours of their own over it.

#include "editor/sightcolouring.h"
#include "core/colouring/colourmodel.h"

#include <QObject>

#include <functional>
#include <vector>

class Document;
class DocumentMarkup;
class QAction;
class QMenu;
class RichTextBox;

class MarkupColouring : public QObject, public SightColouring
{
    Q_OBJECT
public:
    MarkupColouring(RichTextBox *box, DocumentMarkup &markup, QMenu *viewMenu, QObject *parent);

    // Whether «Вся разметка» is chosen.
    bool wholeMarkup() const;
    // Colours the whole markup in the surface, and keeps it so; costs
    // nothing while it does.
    void show();

    // Runs laid over the markup's colours of the text document positions
    // [from, to): sorted, disjoint, inside it; asked whenever the markup's
    // colours of a stretch are.
    using Overlay = std::function<std::vector<ColourRun>(int from, int to)>;
    void addOverlay(Overlay overlay);
    // An overlay's runs of [from, to) changed: they are asked again when shown.
    void recolour(int from, int to);

    std::vector<ColourRun> runs(int from, int to) override;
    std::vector<std::pair<int, int>> takeChanges() override;

signals:
    // The other colouring was chosen.
    void chosen();

private:
    void addMenu(QMenu *viewMenu);
    void follow(int from, int to);

    RichTextBox *box_;
    DocumentMarkup &markup_;
    std::vector<Overlay> overlays_;
    ColourModel changes_;   // bold where the colours changed since last asked
    bool allChanged_ = true; // a new text came in
    int modelLength_ = 0;   // of the text as the model last read it
};
