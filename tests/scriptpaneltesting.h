#pragma once
// Driving panel 6 in tests: picks in its lists and presses of its buttons.

#include "app/form1.h"
#include "app/richtextbox.h"
#include "palette/scriptpanel.h"

#include <QComboBox>
#include <QFrame>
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
    choose(combo(form, "Combo3"), category);
    choose(combo(form, "Combo4"), type);
}

void press(Form1 &form, int index)
{
    auto *panel = form.findChild<ScriptPanel *>();
    UndoStep step(form.richTextBox());
    try {
        for (const QString &piece : panel->piecesFor(index))
            form.AddText(piece);
    } catch (...) {
    }
}

} // namespace
