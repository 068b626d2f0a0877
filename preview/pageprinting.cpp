/*
 * Makes the module's printing, which reports its end through a callback, into a plain call that
 * returns whether it worked. Both public functions pass printThrough() a starter for their kind of
 * output; it loads the module, builds the page and runs an event loop until the callback comes.
 */
#include "preview/pageprinting.h"

#include "editor/waitcursor.h"
#include "preview/documentpage.h"

#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QPageLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

void tell(QWidget *window, const QString &text)
{
    QMessageBox message(QMessageBox::Critical, u"Ошибка"_s, text, QMessageBox::Ok, window);
    message.exec();
}

// Runs a module's printing and waits for its end.
bool printThrough(const EditorHost &host, QWidget *window, const QString &failed,
                  const std::function<void(BrowserModule &, const BrowserPage &, std::function<void(bool)>)> &start)
{
    QString failure;
    BrowserModule *module = BrowserModule::load(&failure);
    if (!module) {
        tell(window, u"Печать страницы недоступна: "_s + failure);
        return false;
    }
    // Empty means not finished yet, as distinct from finished and failed.
    std::optional<bool> printed;
    {
        // The inner block ends the hourglass before a failure is told.
        const WaitCursor hourglass;
        QEventLoop wait;
        start(*module, documentPage(host), [&printed, &wait](bool done) {
            printed = done;
            wait.quit();
        });
        // The callback may have run inside start() already; its quit() would then have had no
        // effect, and the loop would never end. User input is held back, so the document cannot be
        // edited meanwhile.
        if (!printed)
            wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!*printed)
        tell(window, failed);
    return *printed;
}

} // namespace

namespace PagePrinting {

bool print(const EditorHost &host, QPrinter *printer, QWidget *window)
{
    return printThrough(host, window, u"Страницу не удалось напечатать."_s, [printer](BrowserModule &module, const BrowserPage &page, auto done) {
        module.printPage(page, printer, std::move(done));
    });
}

bool toPdf(const EditorHost &host, const QString &file, const QPageLayout &layout, QWidget *window)
{
    const QString failed = u"Страница не записана в файл %1."_s.arg(QDir::toNativeSeparators(file));
    // Capturing by reference is enough, as printThrough() returns only after the printing has
    // ended.
    return printThrough(host, window, failed, [&file, &layout](BrowserModule &module, const BrowserPage &page, auto done) {
        module.printPageToPdf(page, file, layout, std::move(done));
    });
}

} // namespace PagePrinting
