#pragma once
// F6 and Shift+F6 take the focus round the regions of a window, forwards and
// back: into a region's chosen member of a group of exclusive buttons (the
// tab shown), or else its first widget in the tab order. A region with
// nothing shown is passed over.

#include <QObject>
#include <QWidgetList>

#include <functional>
#include <vector>

class RegionKeys : public QObject
{
    Q_OBJECT
public:
    // Each region is the widgets it consists of, asked at each press (null
    // for one not made yet); an empty list while it is not shown.
    using Region = std::function<QWidgetList()>;
    RegionKeys(QWidget *window, std::vector<Region> regions);

private:
    void move(bool forward);
    QWidget *target(const QWidgetList &parts) const;

    QWidget *window_;
    std::vector<Region> regions_;
};
