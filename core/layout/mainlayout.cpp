/*
 * Holds the designed rectangles of the main window's controls and works out the resized ones.
 * mainWindowPlace() searches the table by object name; resizeLayout() fetches five of its
 * rectangles through placeOf() and sets their widths, and for the text and browser their heights
 * too, to the outer size less a fixed offset. Left edges stay as designed, and so do the tops,
 * except the browser's.
 */
#include "core/layout/mainlayout.h"

#include <algorithm>
#include <array>

namespace {

constexpr int toolTop = 170;
constexpr int toolWidth = 615;
constexpr int toolHeight = 600;

// Toolbar buttons are designed at window lefts; inside their frames they sit
// at that left minus the frame's left.
constexpr int frame3Left = 120;
constexpr int frame4Left = 2160;

// Rectangles are relative to the parent, so Command3, designed at window left 840, sits at 840 -
// 120 = 720 inside Frame3.
const std::array places{
    ControlPlace{"Frame3", nullptr, {frame3Left, 0, 2055, 855}},
    ControlPlace{"Command1", "Frame3", {240 - frame3Left, toolTop, toolWidth, toolHeight}},
    ControlPlace{"Command3", "Frame3", {840 - frame3Left, toolTop, toolWidth, toolHeight}},
    ControlPlace{"Command2", "Frame3", {1440 - frame3Left, toolTop, toolWidth, toolHeight}},
    ControlPlace{"Frame4", nullptr, {frame4Left, 0, 9735, 855}},
    ControlPlace{"Command4", "Frame4", {2280 - frame4Left, toolTop, toolWidth, toolHeight}},
    ControlPlace{"Check1", "Frame4", {2880 - frame4Left, toolTop, toolWidth, toolHeight}},
    ControlPlace{"Check2", "Frame4", {3480 - frame4Left, toolTop, toolWidth, toolHeight}},
    // The side-by-side preview's toggle, next to Check2.
    ControlPlace{"Check3", "Frame4", {4080 - frame4Left, toolTop, toolWidth, toolHeight}},
    ControlPlace{"Frame1", nullptr, {120, 720, 11775, 615}},
    ControlPlace{"Option1(0)", "Frame1", {120, 200, 1335, 345}},
    ControlPlace{"Option1(1)", "Frame1", {1440, 200, 1815, 345}},
    ControlPlace{"Option1(2)", "Frame1", {3240, 200, 1335, 345}},
    ControlPlace{"Option1(3)", "Frame1", {4560, 200, 1335, 345}},
    ControlPlace{"Option1(4)", "Frame1", {5880, 200, 1335, 345}},
    ControlPlace{"Option1(5)", "Frame1", {7200, 200, 1335, 345}},
    ControlPlace{"Option1(6)", "Frame1", {8520, 200, 1455, 345}},
    ControlPlace{"Option1(7)", "Frame1", {9960, 200, 1575, 345}},
    ControlPlace{"Frame2(0)", nullptr, {120, 1200, 11775, 615}},
    ControlPlace{"Frame2(1)", nullptr, {120, 1200, 11775, 615}},
    ControlPlace{"Frame2(2)", nullptr, {120, 1200, 11775, 615}},
    ControlPlace{"Frame2(3)", nullptr, {120, 1200, 11775, 615}},
    ControlPlace{"Frame2(4)", nullptr, {120, 1200, 11775, 615}},
    ControlPlace{"Frame2(5)", nullptr, {120, 1200, 11775, 615}},
    ControlPlace{"Frame2(6)", nullptr, {120, 1200, 11775, 615}},
    ControlPlace{"Frame2(7)", nullptr, {120, 1200, 11775, 615}},
    ControlPlace{"RichTextBox1", nullptr, {120, 1920, 11775, 5775}},
    ControlPlace{"WebBrowser1", nullptr, {120, 1920, 11775, 5775}},
};

constexpr int browserTop = 840;
// Taken off the outer size: at 11880 by 8310 the text becomes 11555 by 5310, Frame4 9510 wide and
// the browser 6710 high.
constexpr int widthOffset = 325;
constexpr int frame4WidthOffset = 2370;
constexpr int textHeightOffset = 3000;
constexpr int browserHeightOffset = 1600;

QRect placeOf(const char *name)
{
    // The name must be in the table, as the pointer is used without a check.
    return mainWindowPlace(QString::fromLatin1(name))->twips;
}

QRect withSize(QRect r, int width, int height)
{
    // Stops at 0, so a window smaller than an offset gives an empty rectangle, not a negative
    // size.
    r.setSize(QSize(std::max(width, 0), std::max(height, 0)));
    return r;
}

} // namespace

// The pointer leads into a constant table and stays valid for the whole run; an unknown name gives
// nullptr.
const ControlPlace *mainWindowPlace(const QString &objectName)
{
    for (const ControlPlace &place : places) {
        if (objectName == QLatin1String(place.objectName))
            return &place;
    }
    return nullptr;
}

QSize minimumOuterSizeTwips()
{
    // The larger offset in each direction decides: 2370 wide and 3000 high.
    return QSize(std::max(widthOffset, frame4WidthOffset),
                 std::max(textHeightOffset, browserHeightOffset));
}

std::optional<ResizedLayout> resizeLayout(QSize outer, bool minimised)
{
    if (minimised)
        return std::nullopt;
    const int w = outer.width();
    const int h = outer.height();
    const QRect text = placeOf("RichTextBox1");
    const QRect strip = placeOf("Frame1");
    // Stands for all eight Frame2 panels, which share one rectangle in the table.
    const QRect panel = placeOf("Frame2(0)");
    const QRect frame4 = placeOf("Frame4");
    QRect browser = placeOf("WebBrowser1");
    // Replaces the designed top of 1920, so a resized browser starts higher than the text box.
    browser.moveTop(browserTop);
    return ResizedLayout{
        withSize(text, w - widthOffset, h - textHeightOffset),
        withSize(strip, w - widthOffset, strip.height()),
        withSize(panel, w - widthOffset, panel.height()),
        withSize(frame4, w - frame4WidthOffset, frame4.height()),
        withSize(browser, w - widthOffset, h - browserHeightOffset),
    };
}
