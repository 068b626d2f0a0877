/*
 * Works out the surface's font afresh from three kept values: the font found at construction, the
 * fixed-width choice and the zoom. Ctrl with the wheel goes through setZoom() like other zooming,
 * and apply() puts the result on the box.
 */
#include "editor/sourcefont.h"

#include "editor/richtextbox.h"

#include <QFontDatabase>
#include <QWheelEvent>

#include <algorithm>

SourceFont::SourceFont(RichTextBox *box)
    : QObject(box)
    , box_(box)
    , design_(box->font())
{
    // A scroll area gets its wheel events on the viewport, so the filter sits there.
    box->viewport()->installEventFilter(this);
}

void SourceFont::setFixedWidth(bool fixedWidth)
{
    fixedWidth_ = fixedWidth;
    apply();
}

void SourceFont::setZoom(int zoom)
{
    zoom = std::clamp(zoom, minZoom, maxZoom);
    if (zoom == zoom_)
        return;
    zoom_ = zoom;
    apply();
    emit zoomChanged(zoom_);
}

void SourceFont::apply()
{
    QFont font = design_;
    if (fixedWidth_) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setStyleHint(QFont::Monospace);
    }
    // Counted from design_, not from the current font, so zooms don't add up: 10 points at zoom 3
    // gives 13.
    font.setPointSize(design_.pointSize() + zoom_);
    box_->setFont(font);
}

bool SourceFont::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int steps = wheel->angleDelta().y();
        if (wheel->modifiers() & Qt::ControlModifier && steps != 0) {
            setZoom(zoom_ + (steps > 0 ? 1 : -1));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
