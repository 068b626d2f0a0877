#pragma once
// Puts an editing surface's selection and scroll position back as they were
// when the scope began, for work that leaves the text as it is.

#include "editor/richtextbox.h"

#include <QScrollBar>

class KeptSelection
{
public:
    explicit KeptSelection(RichTextBox *box)
        : box_(box)
        , cursor_(box->textCursor())
        , across_(box->horizontalScrollBar()->value())
        , down_(box->verticalScrollBar()->value())
    {
    }
    ~KeptSelection()
    {
        box_->setTextCursor(cursor_);
        box_->horizontalScrollBar()->setValue(across_);
        box_->verticalScrollBar()->setValue(down_);
    }
    KeptSelection(const KeptSelection &) = delete;
    KeptSelection &operator=(const KeptSelection &) = delete;

private:
    RichTextBox *box_;
    QTextCursor cursor_;
    int across_;
    int down_;
};
