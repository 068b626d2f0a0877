/*
 * Supplies the surface with colour runs and tells it which stretches to ask for again. The markup
 * model's signals and recolour() record changes, takeChanges() hands them over and forgets them,
 * and runs() computes the colours from the model with the overlays on top. modelLength_ ties these
 * together: it must hold the length of the text the recorded changes refer to.
 */
#include "app/markupcolouring.h"

#include "core/colouring/markupcolours.h"
#include "core/document/document.h"
#include "core/markup/documentmarkup.h"
#include "core/settings/settings.h"
#include "editor/richtextbox.h"
#include "editor/waitcursor.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <limits>
#include <utility>

MarkupColouring::MarkupColouring(RichTextBox *box, DocumentMarkup &markup, QMenu *viewMenu, QObject *parent)
    : QObject(parent)
    , box_(box)
    , markup_(markup)
{
    addMenu(viewMenu);
    connect(&markup_, &DocumentMarkup::reset, this, [this] { allChanged_ = true; });
    connect(&markup_, &DocumentMarkup::changed, this,
            [this](const MarkupModel::Change &change) { follow(change.from, change.to); });
}

void MarkupColouring::addMenu(QMenu *viewMenu)
{
    QMenu *menu = viewMenu->addMenu(QStringLiteral("Раскраска"));
    menu->setObjectName(QStringLiteral("mnuColouring"));
    auto *group = new QActionGroup(menu);
    struct Choice {
        const char *name;
        const char *text;
        bool wholeMarkup;
    };
    constexpr Choice choices[] = {
        {"mnuColourTags", "Тэги по виду", false},
        {"mnuColourMarkup", "Вся разметка", true},
    };
    Setting<bool> &setting = Settings::instance().wholeMarkupColours;
    for (const Choice &choice : choices) {
        QAction *action = menu->addAction(QString::fromUtf8(choice.text));
        action->setObjectName(QLatin1String(choice.name));
        action->setCheckable(true);
        group->addAction(action);
        // Uses triggered, which setChecked() does not emit, so the check mark following the
        // setting below cannot write the setting back.
        connect(action, &QAction::triggered, &setting, [&setting, whole = choice.wholeMarkup] { setting.setValue(whole); });
        setting.follow(action, [action, whole = choice.wholeMarkup](bool value) { action->setChecked(value == whole); });
    }
    connect(&setting, &StoredSetting::changed, this, &MarkupColouring::chosen);
}

bool MarkupColouring::wholeMarkup() const
{
    return Settings::instance().wholeMarkupColours.value();
}

void MarkupColouring::show()
{
    if (box_->sightColouring() == this)
        return;
    // A long page's model may be read first.
    const WaitCursor hourglass;
    markup_.model();
    // Marked before the surface takes this colouring on, so that its first question covers the
    // whole text.
    allChanged_ = true;
    box_->colourInSight(this);
}

void MarkupColouring::addOverlay(Overlay overlay)
{
    overlays_.push_back(std::move(overlay));
    recolour(0, std::numeric_limits<int>::max());
}

void MarkupColouring::recolour(int from, int to)
{
    // The end is cut to the known length: addOverlay passes the largest int, which in a text of
    // 500 marks 0 to 500. Before any model was read the length is 0, but then allChanged_ still
    // covers everything.
    if (from < to)
        changes_.setBold(from, std::min(to, modelLength_) - from, true);
    box_->viewport()->update();
}

std::vector<ColourRun> MarkupColouring::runs(int from, int to)
{
    // A text coming in is coloured once it is all in.
    if (box_->editorDocument()->isTakingText())
        return {};
    const MarkupModel &model = markup_.model();
    modelLength_ = model.length();
    std::vector<ColourRun> runs = MarkupColours::runs(model, markup_.text(), from, to);
    // Overlays go on in the order they were added, each over the result of those before it.
    for (const Overlay &overlay : overlays_)
        runs = MarkupColours::overlaid(runs, overlay(from, to));
    return runs;
}

std::vector<std::pair<int, int>> MarkupColouring::takeChanges()
{
    std::vector<std::pair<int, int>> taken;
    if (allChanged_) {
        // The largest int stands for the end of the text, whatever its length is.
        taken.emplace_back(0, std::numeric_limits<int>::max());
    } else {
        taken.reserve(changes_.runCount());
        for (std::size_t i = 0; i < changes_.runCount(); ++i)
            taken.emplace_back(changes_.run(i).start, changes_.run(i).end());
    }
    allChanged_ = false;
    changes_.clear();
    return taken;
}

// The model read [from, to) again after an edit, which it holds: that
// stretch of the text before the edit gave way to it.
void MarkupColouring::follow(int from, int to)
{
    const int length = markup_.model().length();
    // The stored length is renewed even when the method returns early below; otherwise the next
    // edit's delta would include this one.
    const int delta = length - std::exchange(modelLength_, length);
    if (allChanged_)
        return;
    // Example: the length goes from 100 to 103 and [10, 18) was read again. Delta is 3, so 18 - 3
    // - 10 = 5 old characters gave way to 8 new ones, and marks further on move by 3.
    changes_.applyEdit(from, to - delta - from, to - from);
    changes_.setBold(from, to - from, true);
}
