/*
 * Declares the window class that also serves as the EditorHost of the command classes: they reach
 * the editing surface, the document and its markup through that interface, without knowing the
 * window's type. The helper objects are held as raw pointers that start null, and the accessors
 * hand them out unchecked, so an accessor used before its object is built returns null. An
 * accessor being const does not make the object behind it const.
 */
#pragma once
// The main window: owns the document and wires the toolbar, tabs, panels
// and menus to the classes that do the work.

#include "editor/editorhost.h"

#include <QMainWindow>
#include <QString>

#include <array>

// Forward declarations are enough here because the members are pointers; a source that calls
// through one of the accessors must include that class's own header.
class CommonDialog;
class Document;
class DocumentMarkup;
class DocumentFiles;
class EditCommands;
class EncodingCommands;
class MarkupCheck;
class MarkupColouring;
class NonTextBar;
class Palette;
class Preview;
class QFrame;
class QMenu;
class QPushButton;
class RecoveryCopy;
class RichTextBox;
class ScriptPanel;
class SearchCommands;
class SiteFolder;
class SiteView;
class SpellCheck;
class SplitView;
class WindowSession;
class epCmDlg;

// QMainWindow has to stay the first base, as moc requires the QObject branch to come first. The
// EditorHost base is also how PageWindows tells main windows from other top-level widgets.
class Form1 : public QMainWindow, public EditorHost
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Opens another main window with the startup document, placed as the
    // last one was left, gone when closed; with a path, it opens that file.
    static Form1 *openWindow(const QString &path = {});

    qint32 startik = 0;
    QString a;
    bool html = false;
    QString ProgramPath;

    void AddText(const QString &text) override;
    void RemoveText(qint32 start, qint32 length) override;
    void HighlightTags(RichTextBox *box) override;

    RichTextBox *richTextBox() const override { return richTextBox_; }
    Document *document() const override { return document_; }
    DocumentMarkup *markup() const override { return markup_; }
    QString programPath() const override { return ProgramPath; }

    // at() throws std::out_of_range for an index outside 0 to 7; a negative one is caught too,
    // since -1 becomes a huge std::size_t.
    QFrame *panel(int index) const { return panels_.at(std::size_t(index)); }
    QWidget *webBrowserArea() const { return webBrowser_; }
    CommonDialog *commonDialog1() const { return commonDialog1_; }
    CommonDialog *commonDialog2() const { return commonDialog2_; }
    // Hides QWidget::palette(): code that wants the widget's colours from a Form1 has to write
    // QWidget::palette().
    Palette *palette() const { return palette_; }
    ScriptPanel *scriptPanel() const { return scriptPanel_; }
    epCmDlg *epCmDlg1() const { return epCmDlg1_; }
    DocumentFiles *documentFiles() const { return documentFiles_; }
    RecoveryCopy *recoveryCopy() const { return recoveryCopy_; }
    SiteFolder *siteFolder() const { return siteFolder_; }
    WindowSession *windowSession() const { return windowSession_; }
    MarkupColouring *markupColouring() const { return markupColouring_; }

    // Sizes both tabs_ and panels_, so an index that is valid for one is valid for the other.
    static constexpr int tabCount = 8;

    // The menus of the menu bar, for the commands that put their entries there.
    struct Menus {
        QMenu *file, *edit, *view, *tools, *help;
    };
    // A reference to the window's own member: it must not be kept longer than the window.
    const Menus &menus() const { return menus_; }

signals:
    // AddText put the program's own text in: a palette press, a wizard, a paste.
    void textAdded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Carries the buttons by value from createToolbar to connectToolbar, so most of them need no
    // member of their own.
    struct ToolButtons {
        QPushButton *command1, *command3, *command2, *command4, *check1, *check2, *check3;
    };

    ToolButtons createToolbar(QWidget *client);
    void createTabs(QWidget *client);
    void createDialogs(QWidget *client);
    void createMenus(QWidget *client);
    void createDeclarationStatus();
    void connectToolbar(const ToolButtons &buttons);
    void applyResizeRule();
    void selectTab(int index);
    void showPanel(int index);
    void orderFocus();
    void createRegionKeys();
    void check1Click(bool checked);
    void recolourKeepingSelection();
    void showFind();
    // Only declared here, so it can be instantiated only where its definition is visible.
    template <typename Wizard>
    void runWizard();

    // Destroying the window's members deletes none of the objects these pointers name; their
    // lifetime has to come from a QObject parent or an explicit delete.
    Document *document_ = nullptr;
    DocumentMarkup *markup_ = nullptr;
    RichTextBox *richTextBox_ = nullptr;
    QWidget *webBrowser_ = nullptr;
    QFrame *tabStrip_ = nullptr;
    QFrame *frame3_ = nullptr;
    QFrame *frame4_ = nullptr;
    QPushButton *check1_ = nullptr;
    std::array<QPushButton *, tabCount> tabs_{};
    std::array<QFrame *, tabCount> panels_{};
    CommonDialog *commonDialog1_ = nullptr;
    CommonDialog *commonDialog2_ = nullptr;
    epCmDlg *epCmDlg1_ = nullptr;
    Palette *palette_ = nullptr;
    ScriptPanel *scriptPanel_ = nullptr;
    DocumentFiles *documentFiles_ = nullptr;
    EditCommands *editCommands_ = nullptr;
    EncodingCommands *encodingCommands_ = nullptr;
    RecoveryCopy *recoveryCopy_ = nullptr;
    SearchCommands *searchCommands_ = nullptr;
    Preview *preview_ = nullptr;
    MarkupCheck *markupCheck_ = nullptr;
    MarkupColouring *markupColouring_ = nullptr;
    NonTextBar *nonTextBar_ = nullptr;
    SpellCheck *spellCheck_ = nullptr;
    SplitView *splitView_ = nullptr;
    SiteFolder *siteFolder_ = nullptr;
    SiteView *siteView_ = nullptr;
    WindowSession *windowSession_ = nullptr;
    Menus menus_{};
};
