#pragma once
// Geometry of the main window's controls, in twips, and the rule that fits
// them to the window's outer size.

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

struct ControlPlace {
    const char *objectName;
    const char *parentName; // nullptr: the window's client area
    QRect twips;            // relative to the parent
};

// A control of the main window at its designed place.
const ControlPlace *mainWindowPlace(const QString &objectName);

// The sizes the resize rule changes.
struct ResizedLayout {
    QRect richTextBox; // RichTextBox1
    QRect tabStrip;    // Frame1
    QRect panel;       // each Frame2(k)
    QRect frame4;      // Frame4
    QRect webBrowser;  // WebBrowser1
    bool operator==(const ResizedLayout &) const = default;
};

// The smallest outer size for which no size of the rule is negative.
QSize minimumOuterSizeTwips();

// Outer window size in twips in, geometry in twips out; nothing while minimised.
std::optional<ResizedLayout> resizeLayout(QSize outerTwips, bool minimised);

constexpr QSize restoredOuterSizeTwips{11880, 8310};
constexpr QPoint restoredPositionTwips{225, 465};
