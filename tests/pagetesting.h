#pragma once
// Looking into the pages of the browser module's views in tests, and using
// them as the user does.

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace PageTesting {

using namespace Qt::StringLiterals;

constexpr int engineTimeout = 30000;

// The value of a script run in the page; invalid if it gives none in time.
inline QVariant evaluate(QWebEngineView *view, const QString &script)
{
    auto result = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [result](const QVariant &value) { *result = value; });
    if (!QTest::qWaitFor([&] { return result->has_value(); }, engineTimeout))
        return {};
    return result->value();
}

// The page's text as the engine gives it; empty if it gives none in time.
inline QString plainText(QWebEngineView *view)
{
    auto result = std::make_shared<std::optional<QString>>();
    view->page()->toPlainText([result](const QString &text) { *result = text; });
    if (!QTest::qWaitFor([&] { return result->has_value(); }, engineTimeout))
        return {};
    return result->value();
}

inline QString bodyText(QWebEngineView *view)
{
    return evaluate(view, u"document.body ? document.body.innerText.trim() : ''"_s).toString();
}

// The centre of the first element a selector finds, in the view's
// coordinates; none if there is no such element.
inline QPoint centreOf(QWebEngineView *view, const QString &selector)
{
    const QVariantList box = evaluate(view, uR"(
        (function () {
            const e = document.querySelector(%1);
            if (!e) return [-1, -1];
            const r = e.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];
        })())"_s.arg(u'"' + selector + u'"')).toList();
    return box.size() == 2 ? QPoint(box[0].toInt(), box[1].toInt()) : QPoint(-1, -1);
}

// Whether the element lies whole inside the window.
inline bool inSight(QWebEngineView *view, const QString &selector)
{
    return evaluate(view, uR"(
        (function () {
            const r = document.querySelector(%1).getBoundingClientRect();
            return r.top >= 0 && r.bottom <= innerHeight;
        })())"_s.arg(u'"' + selector + u'"')).toBool();
}

// A click as the user makes it, on the widget that shows the page.
inline void click(QWebEngineView *view, QPoint at)
{
    QWidget *surface = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(surface, Qt::LeftButton, {}, at);
}

} // namespace PageTesting
