/*
 * Builds the menu entries from two local tables and ties each to the helper object or the box that
 * carries out the choice. The constructor adds the switches, a separator and then the zoom steps.
 * In both parts the stored value is applied before the saving connection is made, so starting a
 * window does not write the settings back.
 */
#include "app/viewsettings.h"

#include "editor/currentlinemark.h"
#include "editor/linenumberarea.h"
#include "editor/richtextbox.h"
#include "editor/sourcefont.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

#include <functional>

namespace {

const QString zoomKey = QStringLiteral("view/zoom");

} // namespace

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
    struct Switch {
        const char *name;
        const char *text;
        const char *key;
        bool byDefault;
        // Run once at start with the stored value, then on each toggle.
        std::function<void(bool)> apply;
    };
    const Switch switches[] = {
        {"mnuLineNumbers", "Номера строк", "view/lineNumbers", true,
         [this](bool on) { lineNumbers_->setShown(on); }},
        {"mnuCurrentLine", "Выделять строку курсора", "view/currentLine", true,
         [this](bool on) { currentLine_->setShown(on); }},
        {"mnuWordWrap", "Перенос по словам", "view/wordWrap", true,
         [this](bool on) {
             box_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
         }},
        {"mnuFixedFont", "Моноширинный шрифт", "view/fixedFont", false,
         [this](bool on) { font_->setFixedWidth(on); }},
    };
    for (const Switch &choice : switches) {
        QAction *action = menu->addAction(QString::fromUtf8(choice.text));
        action->setObjectName(QLatin1String(choice.name));
        action->setCheckable(true);
        const QString key = QLatin1String(choice.key);
        const bool on = QSettings().value(key, choice.byDefault).toBool();
        action->setChecked(on);
        // Called directly because nothing is connected to toggled yet, and setChecked(false) on a
        // new action would emit nothing anyway.
        choice.apply(on);
        // Key and function are captured by copy, since the table is gone when the method returns.
        connect(action, &QAction::toggled, this, [key, apply = choice.apply](bool checked) {
            apply(checked);
            QSettings().setValue(key, checked);
        });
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
        // The steps only change the font's zoom; saving is left to the zoomChanged connection
        // below.
        connect(action, &QAction::triggered, this, step.run);
    }
    // Zoom 0 is the ordinary size, used when nothing is stored.
    font_->setZoom(QSettings().value(zoomKey, 0).toInt());
    connect(font_, &SourceFont::zoomChanged, this, [](int zoom) { QSettings().setValue(zoomKey, zoom); });
}
