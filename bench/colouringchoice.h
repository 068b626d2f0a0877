#pragma once
// The colouring chosen in a window's Вид → "Раскраска" for a scope; the
// design's tag colouring again after it.

#include "app/form1.h"

#include <QAction>

class ColouringChoice
{
public:
    ColouringChoice(Form1 &form, bool wholeMarkup) : form_(form)
    {
        if (wholeMarkup)
            choose("mnuColourMarkup");
    }
    ~ColouringChoice() { choose("mnuColourTags"); }
    ColouringChoice(const ColouringChoice &) = delete;
    ColouringChoice &operator=(const ColouringChoice &) = delete;

private:
    void choose(const char *entry) { form_.findChild<QAction *>(QLatin1String(entry))->trigger(); }
    Form1 &form_;
};
