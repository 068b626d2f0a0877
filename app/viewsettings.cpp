/*
 * Ties the entries of a menu to stored settings and to the objects that change one editing
 * surface. A switch writes its setting when toggled, and the setting's followers then tick the
 * entry and change the surface. Zoom runs the other way round: the entries change the font, and
 * the font's own signal carries the new value to the setting.
 */
#include "app/viewsettings.h"

#include "core/settings/settings.h"
#include "editor/currentlinemark.h"
#include "editor/linenumberarea.h"
#include "editor/richtextbox.h"
#include "editor/sourcefont.h"

#include <QAction>
#include <QMenu>

#include <functional>

ViewSettings::ViewSettings(RichTextBox *box, QMenu *menu, QObject *parent)
    : QObject(parent)
    , box_(box)
    , lineNumbers_(new LineNumberArea(box))
    , currentLine_(new CurrentLineMark(box))
    , font_(new SourceFont(box))
{
    addSwitches(menu);
    menu->addSeparator();
    addZoom(menu);
}

void ViewSettings::addSwitches(QMenu *menu)
{
    Settings &settings = Settings::instance();
    struct Switch {
        const char *name;
        const char *text;
        Setting<bool> &setting;
        std::function<void(bool)> apply;
    };
    // The table lasts only for this call, while its functions capture the window's ViewSettings
    // and live on in the followers below.
    const Switch switches[] = {
        {"mnuLineNumbers", "Номера строк", settings.lineNumbers,
         [this](bool on) { lineNumbers_->setShown(on); }},
        {"mnuCurrentLine", "Выделять строку курсора", settings.currentLine,
         [this](bool on) { currentLine_->setShown(on); }},
        {"mnuWordWrap", "Перенос по словам", settings.wordWrap,
         [this](bool on) {
             box_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
         }},
        {"mnuFixedFont", "Моноширинный шрифт", settings.fixedFont,
         [this](bool on) { font_->setFixedWidth(on); }},
    };
    // A choice in any window is applied in each.
    for (const Switch &choice : switches) {
        QAction *action = menu->addAction(QString::fromUtf8(choice.text));
        action->setObjectName(QLatin1String(choice.name));
        action->setCheckable(true);
        // The apply function is copied into the follower, since a reference to the table would
        // dangle once addSwitches returns. A click leads from toggled to setValue and back here;
        // setChecked with the state the action already has emits no second toggled, so the round
        // ends.
        choice.setting.follow(this, [action, apply = choice.apply](bool on) {
            action->setChecked(on);
            apply(on);
        });
        connect(action, &QAction::toggled, &choice.setting, &Setting<bool>::setValue);
    }
}

void ViewSettings::addZoom(QMenu *menu)
{
    struct Step {
        const char *name;
        const char *text;
        QList<QKeySequence> keys;
        std::function<void()> run;
    };
    // Zooming in also takes Ctrl+=, because on many keyboards plus is Shift on that key.
    const Step steps[] = {
        {"mnuZoomIn", "Увеличить", {Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal},
         [this] { font_->zoomIn(); }},
        {"mnuZoomOut", "Уменьшить", {Qt::CTRL | Qt::Key_Minus}, [this] { font_->zoomOut(); }},
        {"mnuZoomReset", "Обычный размер", {Qt::CTRL | Qt::Key_0}, [this] { font_->setZoom(0); }},
    };
    for (const Step &step : steps) {
        QAction *action = menu->addAction(QString::fromUtf8(step.text));
        action->setObjectName(QLatin1String(step.name));
        action->setShortcuts(step.keys);
        connect(action, &QAction::triggered, this, step.run);
    }
    Setting<int> &zoom = Settings::instance().zoom;
    // The follower is bound to font_, the object it changes. The entries above need not touch the
    // setting, as zoomChanged stores what they did.
    zoom.follow(font_, [this](int points) { font_->setZoom(points); });
    connect(font_, &SourceFont::zoomChanged, &zoom, &Setting<int>::setValue);
}
