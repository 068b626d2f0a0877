#pragma once
// The font an editing surface shows its text in: the design's font or a
// fixed-width one, at the design's size plus a zoom in points. Ctrl with the
// mouse wheel zooms too.

#include <QFont>
#include <QObject>

class RichTextBox;

class SourceFont : public QObject
{
    Q_OBJECT
public:
    static constexpr int minZoom = -6;
    static constexpr int maxZoom = 24;

    // The surface's font at this moment is the design's.
    explicit SourceFont(RichTextBox *box);

    void setFixedWidth(bool fixedWidth);
    int zoom() const { return zoom_; }
    // Held within minZoom and maxZoom.
    void setZoom(int zoom);
    void zoomIn() { setZoom(zoom_ + 1); }
    void zoomOut() { setZoom(zoom_ - 1); }

signals:
    void zoomChanged(int zoom);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    RichTextBox *box_;
    QFont design_;
    bool fixedWidth_ = false;
    int zoom_ = 0;
};
