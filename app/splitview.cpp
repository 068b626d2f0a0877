/*
 * Shows a live preview beside the source by moving the one text box between its usual parent and a
 * splitter. The splitter's hidden state is the only record of which view is on. The button and the
 * menu entry both lead to setShown(), which makes the preview at first use, moves the box and
 * starts or stops the preview. The division is stored as the source's share of the width, which
 * other windows take over.
 */
#include "app/splitview.h"

#include "core/settings/settings.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "preview/livepreview.h"
#include "preview/previewpane.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSplitter>

namespace {

using namespace Qt::StringLiterals;

} // namespace

SplitView::SplitView(EditorHost &host, QAbstractButton *toggle, QObject *parent)
    : QObject(parent)
    , host_(host)
    , area_(new QSplitter(host.richTextBox()->parentWidget()))
    , toggle_(toggle)
{
    setObjectName(u"splitView"_s);
    area_->setObjectName(u"documentArea"_s);
    area_->setChildrenCollapsible(false);
    area_->hide();
    connect(toggle_, &QAbstractButton::clicked, this, &SplitView::setShown);
    connect(area_, &QSplitter::splitterMoved, this, &SplitView::keepDivision);
    // A division made in another window; the one being made here stays as the user drags it.
    connect(&Settings::instance().sourceShare, &StoredSetting::changed, this, [this] {
        if (isShown() && !keepingDivision_)
            applyDivision();
    });
}

void SplitView::attachTo(QMenu *viewMenu)
{
    if (!viewMenu->isEmpty())
        viewMenu->addSeparator();
    action_ = viewMenu->addAction(u"Просмотр рядом"_s);
    action_->setObjectName(u"mnuSplitView"_s);
    action_->setCheckable(true);
    action_->setShortcut(Qt::Key_F12);
    connect(action_, &QAction::triggered, this, &SplitView::setShown);
}

bool SplitView::isShown() const
{
    return !area_->isHidden();
}

QWidget *SplitView::page() const
{
    // Null until the preview is first shown.
    return pane_;
}

void SplitView::placeSurface(const QRect &place)
{
    if (isShown())
        area_->setGeometry(place);
    else
        host_.richTextBox()->setGeometry(place);
}

void SplitView::moveSurface(bool intoArea)
{
    RichTextBox *box = host_.richTextBox();
    // A change of parent takes the focus away, so it is noted first and given back at the end.
    const bool focused = box->hasFocus();
    if (intoArea) {
        area_->setGeometry(box->geometry());
        // Index 0 keeps the source before the pane; keepDivision() and applyDivision() count on
        // that order.
        area_->insertWidget(0, box);
        area_->show();
    } else {
        box->setParent(area_->parentWidget());
        box->setGeometry(area_->geometry());
        // setParent() hides a widget, so the box has to be shown again.
        box->show();
        area_->hide();
    }
    if (focused)
        box->setFocus();
}

void SplitView::setShown(bool shown)
{
    if (shown == isShown()) {
        // A checkable button has already flipped itself by the click, so the marks are set even
        // when nothing else changes.
        showChecked(shown);
        return;
    }
    if (!pane_) {
        pane_ = new PreviewPane(area_);
        area_->addWidget(pane_);
        live_ = new LivePreview(host_, pane_, this);
    }
    moveSurface(shown);
    if (shown) {
        applyDivision();
        // If the preview does not start, the box moves back; isShown() is then false, both
        // switches are unchecked and no signal goes out.
        if (!live_->setActive(true))
            moveSurface(false);
    } else {
        live_->setActive(false);
    }
    showChecked(isShown());
    if (isShown() == shown)
        emit shownChanged(shown);
}

void SplitView::showChecked(bool shown)
{
    // setChecked() emits neither clicked nor triggered, so this does not lead back into
    // setShown().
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
    if (isShown() && total > 0) {
        const QScopedValueRollback keeping(keepingDivision_, true);
        Settings::instance().sourceShare.setValue(double(sizes.value(0)) / total);
    }
}

void SplitView::applyDivision()
{
    const double share = Settings::instance().sourceShare.value();
    const int total = area_->width() - area_->handleWidth();
    // The share is held between 0.1 and 0.9, so neither side vanishes: 0.95 of 1000 pixels gives
    // 900 and 100.
    const int source = int(total * std::clamp(share, 0.1, 0.9));
    area_->setSizes({source, total - source});
}
