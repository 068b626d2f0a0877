#pragma once
// Driving panel 6 in tests: picks in its lists and presses of its buttons.

#include "app/form1.h"
#include "editor/richtextbox.h"
#include "testmain.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString hyperlinks = u"Гиперссылки"_s;
const QString buttons = u"Кнопки"_s;
const QString graphics = u"Графика"_s;
const QString menus = u"Меню"_s;
const QString commentType = u"Гиперссылка с коментарием"_s;
const QString runningType = u"Гиперсслыка с бегущим коментарием"_s;
const QString chameleonType = u"Кнопка хамелеон"_s;
const QString snowType = u"Снег"_s;
const QString menuType = u"Горизонтальное выпадающее меню с подменю"_s;

QComboBox *combo(Form1 &form, const char *name)
{
    return form.panel(6)->findChild<QComboBox *>(QLatin1String(name));
}

// A pick in the list as the user makes it.
void choose(QComboBox *list, const QString &text)
{
    const int i = list->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    list->setCurrentIndex(i);
    emit list->activated(i);
}

void chooseType(Form1 &form, const QString &category, const QString &type)
{
    TESSARIN_CHECKED(choose(combo(form, "Combo3"), category));
    TESSARIN_CHECKED(choose(combo(form, "Combo4"), type));
}

// Presses Command6(index) as the user does, on the shown "JavaScript" tab.
void press(Form1 &form, int index)
{
    if (!form.isVisible()) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    QTest::mouseClick(form.findChild<QPushButton *>(u"Option1(6)"_s), Qt::LeftButton);
    auto *button = form.panel(6)->findChild<QPushButton *>(u"Command6(%1)"_s.arg(index));
    QVERIFY2(button && button->isVisible(), "no such button on panel 6");
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace
