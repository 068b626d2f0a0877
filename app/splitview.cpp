#include "app/splitview.h"

#include "preview/livepreview.h"
#include "preview/previewpane.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QSplitter>

namespace {

using namespace Qt::StringLiterals;

// The source's share of the splitter's width.
const QString divisionKey = u"splitView/sourceShare"_s;
constexpr double defaultShare = 0.5;

} // namespace

SplitView::SplitView(EditorHost &host, QSplitter *area, QAbstractButton *toggle, QObject *parent)
    : QObject(parent)
    , host_(host)
    , area_(area)
    , toggle_(toggle)
{
    setObjectName(u"splitView"_s);
    area_->setChildrenCollapsible(false);
    connect(toggle_, &QAbstractButton::clicked, this, &SplitView::setShown);
    connect(area_, &QSplitter::splitterMoved, this, &SplitView::keepDivision);
}

void SplitView::attachTo(QMenu *viewMenu)
{
    action_ = viewMenu->addAction(u"Просмотр рядом"_s);
    action_->setObjectName(u"mnuSplitView"_s);
    action_->setCheckable(true);
    action_->setShortcut(Qt::Key_F12);
    connect(action_, &QAction::triggered, this, &SplitView::setShown);
}

bool SplitView::isShown() const
{
    return pane_ && !pane_->isHidden();
}

void SplitView::setShown(bool shown)
{
    if (shown && !pane_) {
        pane_ = new PreviewPane(area_);
        area_->addWidget(pane_);
        live_ = new LivePreview(host_, pane_, this);
    }
    if (pane_) {
        pane_->setVisible(shown);
        if (shown)
            applyDivision();
        if (!live_->setActive(shown))
            pane_->hide();
    }
    showChecked(isShown());
}

void SplitView::showChecked(bool shown)
{
    toggle_->setChecked(shown);
    if (action_)
        action_->setChecked(shown);
}

void SplitView::textAdded()
{
    if (live_)
        live_->refreshNow();
}

void SplitView::keepDivision()
{
    const QList<int> sizes = area_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (isShown() && total > 0)
        QSettings().setValue(divisionKey, double(sizes.value(0)) / total);
}

void SplitView::applyDivision()
{
    const double share = QSettings().value(divisionKey, defaultShare).toDouble();
    const int total = area_->width() - area_->handleWidth();
    const int source = int(total * std::clamp(share, 0.1, 0.9));
    area_->setSizes({source, total - source});
}
