/*
 * Builds a frame with a warning icon, a wrapping text and one button, hidden until tell() fills
 * and shows it. What the button does is left to the owner, who reaches it through button().
 */
#include "preview/pagenotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

PageNotice::PageNotice(const QString &buttonText, QWidget *parent)
    : QFrame(parent)
    , text_(new QLabel(this))
    , button_(new QPushButton(buttonText, this))
{
    setFrameShape(QFrame::StyledPanel);
    // Coloured as the system's notes are, apart from the page and the window.
    setAutoFillBackground(true);
    // The note colours come from the current palette, and the labels inside inherit them from the
    // frame.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);

    auto *icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
    text_->setWordWrap(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(icon);
    // Only the text stretches; icon and button keep their size.
    layout->addWidget(text_, 1);
    layout->addWidget(button_);
    hide();
}

void PageNotice::tell(const QString &text, const QString &details)
{
    text_->setText(text);
    // Empty details also clear the tooltip of an earlier notice.
    setToolTip(details);
    show();
}
