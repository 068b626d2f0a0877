#pragma once
// Printing, in the file menu: "Печать…" (Ctrl+Shift+P), "Предварительный
// просмотр…", "Экспорт в PDF…" and "Параметры страницы…". Each first asks
// what to print: the page as the browser shows it, or the source with line
// numbers, in its colours while the tags are coloured. The printer is the
// dialog component's: its page set-up sets the page, its printer dialog
// chooses the printer and the copies.

#include "dialogs/printingservice.h"

#include <QObject>

#include <optional>

class CommonDialog;
class EditorHost;
class QMenu;
class QPrinter;
class epCmDlg;

class PrintCommands : public QObject
{
    Q_OBJECT
public:
    PrintCommands(EditorHost &host, epCmDlg *component, QObject *parent);

    void attachTo(QMenu *fileMenu);

private:
    struct Choice {
        bool source;
        bool colours;
    };

    void print();
    void preview();
    void exportPdf();
    void pageSetup();
    std::optional<Choice> choose(const QString &title, const QString &confirm);
    // The component's printer dialog; false when it was cancelled.
    bool choosePrinter();
    // False when nothing was printed; the user has been told why.
    bool render(const Choice &choice, QPrinter *printer);
    QWidget *window() const;
    // The PDF file beside the document, of its name.
    QString proposedPdf() const;
    void tell(const QString &text);

    EditorHost &host_;
    epCmDlg *component_;
    QtPrintingService printing_;
    CommonDialog *exportDialog_;
};
