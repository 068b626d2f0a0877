#pragma once
// Prints the page of a window's document as the browser shows it, through
// the browser module, and waits until it is done, with the hourglass. A
// module that cannot be loaded, or a page that cannot be printed, is told to
// the user over the window.

#include <QString>

class EditorHost;
class QPageLayout;
class QPrinter;
class QWidget;

namespace PagePrinting {

// Painted into the printer.
bool print(const EditorHost &host, QPrinter *printer, QWidget *window);
// Written to a PDF file.
bool toPdf(const EditorHost &host, const QString &file, const QPageLayout &layout, QWidget *window);

} // namespace PagePrinting
