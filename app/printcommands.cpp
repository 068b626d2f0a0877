/*
 * Runs the print commands of the file menu on one QPrinter held by printing_, which the dialog
 * component is also given, so what is set there holds for later commands. Printing, preview and
 * export begin with choose(), and an empty answer ends the command. Source text is drawn by
 * SourcePrint on the printer passed to render(), while the page goes to PagePrinting, either to a
 * printer or straight into a PDF. Export takes only the page layout from the shared printer.
 */
#include "app/printcommands.h"

#include "core/dialogs/dialogerror.h"
#include "core/document/document.h"
#include "dialogs/commondialog.h"
#include "dialogs/epcmdlg.h"
#include "dialogs/printchoice.h"
#include "editor/editorhost.h"
#include "editor/richtextbox.h"
#include "editor/sourceprint.h"
#include "preview/pageprinting.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QStatusBar>
#include <QMainWindow>

using namespace Qt::Literals::StringLiterals;

PrintCommands::PrintCommands(EditorHost &host, epCmDlg *component, QObject *parent)
    : QObject(parent)
    , host_(host)
    , component_(component)
    , exportDialog_(new CommonDialog(u"exportDialog"_s, host.richTextBox()->window()))
{
    setObjectName(u"printCommands"_s);
    // The component receives the address of a member, so it must not use the service after this
    // object is gone.
    component_->setPrintingService(&printing_);
    // Margins a page is printed with until the page set-up gives others.
    printing_.printer().setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    exportDialog_->Filter = u"Документ PDF (*.pdf)|*.pdf"_s;
    exportDialog_->DefaultExt = u"(*.pdf)"_s;
}

void PrintCommands::attachTo(QMenu *fileMenu)
{
    struct Entry {
        const char *name;
        const char *text;
        QKeySequence key;
        void (PrintCommands::*run)();
    };
    const Entry entries[] = {
        {"mnuPrint", "Печать…", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &PrintCommands::print},
        {"mnuPrintPreview", "Предварительный просмотр…", {}, &PrintCommands::preview},
        {"mnuExportPdf", "Экспорт в PDF…", {}, &PrintCommands::exportPdf},
        {"mnuPageSetup", "Параметры страницы…", {}, &PrintCommands::pageSetup},
    };
    // An entry with an empty key sequence gets an action without a shortcut.
    for (const Entry &entry : entries) {
        QAction *action = fileMenu->addAction(QString::fromUtf8(entry.text));
        action->setObjectName(QLatin1String(entry.name));
        action->setShortcut(entry.key);
        connect(action, &QAction::triggered, this, entry.run);
    }
}

// A document without a path gets NoName.pdf in the home folder. Otherwise only the last suffix is
// replaced: notes.v2.html gives notes.v2.pdf in the same folder.
QString PrintCommands::proposedPdf() const
{
    const QString documentPath = host_.document()->Pathik();
    if (documentPath.isEmpty())
        return QDir::home().filePath(u"NoName.pdf"_s);
    const QFileInfo document(documentPath);
    return document.dir().filePath(document.completeBaseName() + u".pdf"_s);
}

QWidget *PrintCommands::window() const
{
    return host_.richTextBox()->window();
}

void PrintCommands::tell(const QString &text)
{
    QMessageBox message(QMessageBox::Critical, u"Ошибка"_s, text, QMessageBox::Ok, window());
    message.exec();
}

// Empty when the dialog was closed without being accepted.
std::optional<PrintCommands::Choice> PrintCommands::choose(const QString &title, const QString &confirm)
{
    PrintChoice dialog({title, confirm}, host_.richTextBox()->followsTags(), window());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return Choice{dialog.source(), dialog.colours()};
}

bool PrintCommands::choosePrinter()
{
    // The component tells a cancel by its cancel error.
    const bool cancelError = component_->CancelError();
    // On for this one call, so that a cancel arrives as a DialogError; the component's earlier
    // setting is put back on both outcomes.
    component_->setCancelError(true);
    bool chosen = true;
    try {
        component_->ShowPrinter();
    } catch (const DialogError &) {
        chosen = false;
    }
    component_->setCancelError(cancelError);
    return chosen;
}

bool PrintCommands::render(const Choice &choice, QPrinter *printer)
{
    // The page's result is passed on as it is; the error messages below are for the source text
    // alone.
    if (!choice.source)
        return PagePrinting::print(host_, printer, window());
    SourcePrint::print(host_.richTextBox(), choice.colours, printer);
    // The state is read after drawing, and the output format decides whether the message names the
    // file or the printer.
    if (printer->printerState() == QPrinter::Error) {
        tell(printer->outputFormat() == QPrinter::PdfFormat
                 ? u"Файл %1 не записан."_s.arg(QDir::toNativeSeparators(printer->outputFileName()))
                 : u"Текст не напечатан: принтер сообщил об ошибке."_s);
        return false;
    }
    return true;
}

void PrintCommands::print()
{
    const std::optional<Choice> choice = choose(u"Печать"_s, u"Печать…"_s);
    if (!choice)
        return;
    // A reference to the shared printer, so the format and file name read after the printer dialog
    // are the current ones.
    QPrinter &printer = printing_.printer();
    // Printed to a file, the page goes beside the document unless another was chosen.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        printing_.choosePort(proposedPdf());
    if (!choosePrinter())
        return;
    // The format is tested again here because the dialog stands between this and the first test.
    if (printer.outputFormat() != QPrinter::PdfFormat) {
        render(*choice, &printer);
        return;
    }
    // A name was proposed above only if the printer was set to PDF before the dialog, so it can
    // still be empty here.
    if (printer.outputFileName().isEmpty()) {
        tell(u"Не выбран файл, в который печатать."_s);
        return;
    }
    // Into a file, the page keeps its text as text.
    if (choice->source)
        render(*choice, &printer);
    else
        PagePrinting::toPdf(host_, printer.outputFileName(), printer.pageLayout(), window());
}

void PrintCommands::preview()
{
    const std::optional<Choice> choice = choose(u"Предварительный просмотр"_s, u"Просмотр…"_s);
    if (!choice)
        return;
    QPrintPreviewDialog dialog(&printing_.printer(), window());
    dialog.setObjectName(u"printPreview"_s);
    dialog.resize(window()->size() * 0.8);
    // The preview may ask for painting several times, as when the page layout changes, and each
    // request draws everything again. The choice can be captured by reference because exec()
    // returns before it goes out of scope.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this, &choice](QPrinter *printer) { render(*choice, printer); });
    dialog.exec();
}

void PrintCommands::exportPdf()
{
    const std::optional<Choice> choice = choose(u"Экспорт в PDF"_s, u"Сохранить…"_s);
    if (!choice)
        return;
    // A document with a path is proposed its own name each time. One without a path is proposed
    // NoName.pdf only at first; after that the dialog's last file name stays.
    if (!host_.document()->Pathik().isEmpty() || exportDialog_->FileName.isEmpty())
        exportDialog_->FileName = proposedPdf();
    if (!exportDialog_->ShowSave())
        return;
    const QString path = exportDialog_->FileName;
    // Margins and paper from the page set-up thus apply to the export as well.
    const QPageLayout layout = printing_.printer().pageLayout();
    bool written = false;
    if (choice->source) {
        // A printer of its own keeps the PDF format and this path out of the shared one, where
        // print() would take them for the user's choice.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(path);
        pdf.setPageLayout(layout);
        written = render(*choice, &pdf);
    } else {
        written = PagePrinting::toPdf(host_, path, layout, window());
    }
    if (!written)
        exportDialog_->attemptFailed(path);
    else if (auto *main = qobject_cast<QMainWindow *>(window()))
        main->statusBar()->showMessage(u"Сохранено в PDF: "_s + QDir::toNativeSeparators(path), 5000);
}

void PrintCommands::pageSetup()
{
    component_->ShowPageSetup();
}
