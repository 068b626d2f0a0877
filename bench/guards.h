#pragma once
// Checks that a benchmark did the work its name says: a run whose work did
// not happen fails with the reason instead of giving a figure.

#include "app/form1.h"
#include "core/colouring/markupcolours.h"
#include "core/document/document.h"
#include "editor/richtextbox.h"

#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <optional>
#include <type_traits>

// Fails the run unless the work was done; returns whether it was. Inside the
// loop, break when it was not, and resume no timing paused before.
inline bool require(benchmark::State &state, bool done, const QString &failure)
{
    if (!done && !state.error_occurred())
        state.SkipWithError(qPrintable(failure));
    return done;
}

// Keys typed into the window reach the editing surface.
inline bool requireKeysTaken(benchmark::State &state, const Form1 &form)
{
    return require(state, form.isActiveWindow() && form.richTextBox()->hasFocus(),
                   QStringLiteral("the editing surface has no keyboard focus"));
}

// The tag colouring is on and shows the tag at the position.
inline bool requireTagColouring(benchmark::State &state, const Form1 &form, qint32 tagAt = 0)
{
    return require(state, form.html && form.richTextBox()->boldAt(tagAt), QStringLiteral("the tag colouring is off"));
}

// «Вся разметка» is on and shows the markup's colour of the tag at the position.
inline bool requireMarkupColouring(benchmark::State &state, const Form1 &form, qint32 tagAt = 0)
{
    const RichTextBox *box = form.richTextBox();
    return require(state,
                   form.html && box->sightColouring()
                       && box->colorAt(tagAt) == MarkupColours::colourOf(MarkupColours::Part::Tag) && !box->boldAt(tagAt),
                   QStringLiteral("the whole markup is not coloured"));
}

// The edits of a document since it was made: keys that reached the text.
class EditCount : public QObject
{
public:
    explicit EditCount(const Document *document)
    {
        connect(document, &Document::edited, this, [this] { ++count_; });
    }
    qint64 count() const { return count_; }

private:
    qint64 count_ = 0;
};

// The paint events a widget got since it was made.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    qint64 count() const { return count_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    qint64 count_ = 0;
};

// Waits, half a minute at most, until the page of the browser view that
// start() began to load and returned has loaded; it must load and carry the
// title.
template <typename Start>
bool requirePageLoaded(benchmark::State &state, Start start, const QString &title)
{
    auto *view = start();
    if (!require(state, view != nullptr, QStringLiteral("no page is shown")))
        return false;
    using View = std::remove_pointer_t<decltype(view)>;
    std::optional<bool> loaded;
    QEventLoop loop;
    QObject::connect(view, &View::loadFinished, &loop, [&](bool ok) {
        loaded = ok;
        loop.quit();
    });
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!require(state, loaded.value_or(false), QStringLiteral("the page did not load")))
        return false;
    return require(state, view->title() == title, QStringLiteral("another page was shown: «%1»").arg(view->title()));
}
