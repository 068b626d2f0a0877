/*
 * Recolours the text of an SVG before rendering it, so one resource serves light and dark
 * palettes. fromSvg() reads the file into an engine once; paint() goes through pixmap(), which on
 * a cache miss renders what recoloured() returns. The palette is read at each draw and its two
 * colours are part of the cache key, so a new palette needs no notice to the icons.
 */
#include "dialogs/themedicon.h"

#include "core/colouring/contrast.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace {

// Against the palette's button colour; the style draws the faces lighter, and
// against those the icons keep 3 to 1.
constexpr double leastIconContrast = 4.5;

// A dark colour of little saturation draws the lines of an icon.
bool isInk(const QColor &colour)
{
    // Both limits must hold: #333333 (saturation 0, lightness 0.2) is ink, while #000080
    // (lightness 0.25, saturation 1) is not and goes to Contrast::shown().
    return colour.hslSaturationF() < 0.35f && colour.lightnessF() < 0.35f;
}

class ThemedIconEngine : public QIconEngine
{
public:
    explicit ThemedIconEngine(QByteArray svg) : svg_(std::move(svg)) {}

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return QSvgRenderer(svg_).defaultSize().scaled(size, Qt::KeepAspectRatio);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap is asked for in device pixels and then marked with the ratio: a 16x16 rect at
        // ratio 2 gets 32x32 pixels, drawn as 16x16.
        const qreal scale = painter->device()->devicePixelRatio();
        QPixmap shown = pixmap(rect.size() * scale, mode, state);
        shown.setDevicePixelRatio(scale);
        // Keeping the aspect ratio can leave the pixmap smaller than rect, so it is centred by its
        // own size.
        const QSize logical = shown.deviceIndependentSize().toSize();
        painter->drawPixmap(QRect(rect.center() - QPoint(logical.width(), logical.height()) / 2, logical), shown);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        const QPalette palette = QGuiApplication::palette();
        // The state is left out of the key because the drawing does not depend on it.
        const QString key = QStringLiteral("%1x%2 %3 %4 %5")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode))
                                .arg(palette.color(QPalette::ButtonText).name(), palette.color(QPalette::Button).name());
        if (const auto found = cache_.constFind(key); found != cache_.constEnd())
            return *found;
        QSvgRenderer renderer(recoloured(palette));
        QPixmap drawn(actualSize(size, mode, state));
        drawn.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is passed to the style or copied.
            QPainter painter(&drawn);
            renderer.render(&painter);
        }
        if (mode == QIcon::Disabled) {
            QStyleOption option;
            option.palette = palette;
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        cache_.insert(key, drawn);
        return drawn;
    }

    QIconEngine *clone() const override { return new ThemedIconEngine(svg_); }
    QString key() const override { return QStringLiteral("ThemedIconEngine"); }

private:
    QByteArray recoloured(const QPalette &palette) const
    {
        const QColor ink = palette.color(QPalette::ButtonText);
        const QColor ground = palette.color(QPalette::Button);
        // The word boundary stops a longer run of digits from matching by its first three: #1234
        // is left alone.
        static const QRegularExpression colourPattern(QStringLiteral("#(?:[0-9a-fA-F]{6}|[0-9a-fA-F]{3})\\b"));
        QString text = QString::fromUtf8(svg_);
        QString result;
        qsizetype done = 0;
        for (const QRegularExpressionMatch &match : colourPattern.globalMatch(text)) {
            const QColor drawn(match.captured());
            const QColor shown = isInk(drawn) ? ink : Contrast::shown(drawn, ground, leastIconContrast);
            // done is the end of the last match, so the text between two colours is copied as it
            // stands.
            result += QStringView(text).mid(done, match.capturedStart() - done);
            result += shown.name();
            done = match.capturedEnd();
        }
        result += QStringView(text).mid(done);
        return result.toUtf8();
    }

    QByteArray svg_;
    QHash<QString, QPixmap> cache_;
};

} // namespace

namespace ThemedIcon {

QIcon fromSvg(const QString &resource)
{
    QFile file(resource);
    // A file that cannot be opened gives a null icon.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QIcon(new ThemedIconEngine(file.readAll()));
}

} // namespace ThemedIcon
