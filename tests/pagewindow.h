#pragma once
// A shown main window holding a page, with the caret put into its text by a
// click, as the user does before typing there.

#include "app/form1.h"
#include "editor/richtextbox.h"

#include <QTest>

struct PageWindow {
    Form1 form;
    RichTextBox *box = form.richTextBox();

    explicit PageWindow(const QString &text)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        box->setText(text);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    }
};
