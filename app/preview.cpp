/*
 * Switches between the source and a browser page of the saved file. toggle() saves first and shows
 * the page only if that succeeds, then brings the button, the focus and the editing surface in
 * line with what is really shown. A line chosen in the page comes back through goToLine(), which
 * leaves the preview and jumps to it.
 */
#include "app/preview.h"

#include "app/documentfiles.h"
#include "core/document/document.h"
#include "core/document/documentcodec.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/sourcejump.h"
#include "preview/previewpane.h"

#include <QPushButton>
#include <QVBoxLayout>

Preview::Preview(EditorHost &host, DocumentFiles &files, QPushButton *check2, QWidget *area,
                 QObject *parent)
    : QObject(parent)
    , host_(host)
    , files_(files)
    , check2_(check2)
    , area_(area)
{
    setObjectName(QStringLiteral("preview"));
}

bool Preview::isShown() const
{
    return !area_->isHidden();
}

void Preview::toggle()
{
    if (isShown())
        area_->hide();
    else if (files_.save())
        showFile(host_.document()->Pathik());
    // Read back from the area, not assumed: after a failed save or page the button pops out again.
    check2_->setChecked(isShown());
    setCovered(isShown());
}

bool Preview::showFile(const QString &path)
{
    // The pane is built at the first preview and kept for later ones.
    if (!pane_) {
        pane_ = new PreviewPane(area_);
        auto *layout = new QVBoxLayout(area_);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pane_);
        connect(pane_, &PreviewPane::documentLineChosen, this, &Preview::goToLine);
    }
    // The file as written, read by the page from disk.
    const QString encoding = DocumentCodec::charsetName(host_.document()->format().encoding);
    if (!pane_->showPage({path, host_.programPath(), {}, encoding, {}}))
        return false;
    area_->show();
    area_->raise();
    return true;
}

void Preview::setCovered(bool covered)
{
    // Keys meant for the page must not edit the source behind it.
    RichTextBox *box = host_.richTextBox();
    box->setEnabled(!covered);
    // pane_ exists here, since the area is shown only after showFile() has created it.
    if (covered)
        pane_->setFocus();
    else
        box->setFocus();
}

void Preview::goToLine(int line)
{
    // The page is hidden first, which enables the surface again and gives it the focus before the
    // jump.
    toggle();
    SourceJump::toLine(host_.richTextBox(), line);
}
