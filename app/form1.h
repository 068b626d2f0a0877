#pragma once
// The main window: owns the one document and wires the toolbar, tabs, panels
// and menus to the classes that do the work.

#include <QMainWindow>
#include <QString>

#include <array>

class CommonDialog;
class Palette;
class epCmDlg;
class DocumentFiles;
class Preview;
class QAbstractButton;
class QFrame;
class QMenu;
class QPushButton;
class RichTextBox;

class Form1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    QString Pathik;
    qint32 startik = 0;
    QString a;
    bool html = false;
    QString ProgramPath;
    qint16 menu = 0;

    // Inserts at the caret as one undoable edit; the caret ends after it.
    void AddText(const QString &text);
    // Colours the tags of the box's whole text while highlighting is on.
    void HighlightTags(RichTextBox *box);

    RichTextBox *richTextBox() const { return richTextBox_; }
    QFrame *panel(int index) const { return panels_.at(std::size_t(index)); }
    QWidget *webBrowserArea() const { return webBrowser_; }
    CommonDialog *commonDialog1() const { return commonDialog1_; }
    CommonDialog *commonDialog2() const { return commonDialog2_; }
    Palette *palette() const { return palette_; }
    epCmDlg *epCmDlg1() const { return epCmDlg1_; }
    DocumentFiles *documentFiles() const { return documentFiles_; }

    static constexpr int tabCount = 8;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createToolbar(QWidget *client);
    void createTabs(QWidget *client);
    void createMenus();
    void connectFileCommands();
    void placeControls();
    void applyResizeRule();
    void selectTab(int index);
    void check1Click(bool checked);
    QPushButton *createToolButton(QWidget *parent, const char *name, const char *icon,
                                  const QString &toolTip, bool toggle);

    RichTextBox *richTextBox_ = nullptr;
    QWidget *webBrowser_ = nullptr;
    QFrame *tabStrip_ = nullptr;
    QFrame *frame4_ = nullptr;
    std::array<QPushButton *, tabCount> tabs_{};
    std::array<QFrame *, tabCount> panels_{};
    CommonDialog *commonDialog1_ = nullptr;
    CommonDialog *commonDialog2_ = nullptr;
    Palette *palette_ = nullptr;
    epCmDlg *epCmDlg1_ = nullptr;
    DocumentFiles *documentFiles_ = nullptr;
    Preview *preview_ = nullptr;
};
