#include "editor/sourcefont.h"

#include "editor/richtextbox.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Whether narrow, wide and Cyrillic letters take one width in the font: some
// fixed-width fonts do not say they are, and a font missing the Cyrillic
// letters shows them in another one.
bool isMonospaced(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(QLatin1Char('i'));
    return std::ranges::all_of(QStringLiteral("WшЖ"),
                               [&](QChar letter) { return metrics.horizontalAdvance(letter) == width; });
}

// The system's fixed-width font when it is one, else the first well-known
// one present that is.
QFont fixedWidthFont()
{
    QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    system.setStyleHint(QFont::Monospace);
    if (isMonospaced(system))
        return system;
    for (const char *family : {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Noto Mono",
                               "Nimbus Mono PS", "Courier New"}) {
        const QFont font(QString::fromLatin1(family));
        if (QFontInfo(font).family() == font.family() && isMonospaced(font))
            return font;
    }
    return system;
}

} // namespace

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
    if (fixedWidth_)
        font = fixedWidthFont();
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
