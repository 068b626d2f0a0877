#pragma once
// The windows open when the program last ended come back at a start without
// files, as long as Вид → "Открывать прежние окна" is on: each one's file,
// caret, scroll position and the page beside the source.
//
// The list is kept as windows open files, show or hide the page beside the
// source and close, so that it holds after a crash too, and written whole
// when the program is ended from outside. A
// window closed while others stay open leaves it; the last one closed stays.
// A window without a file is not kept: its text, if unsaved, waits in its
// recovery copy.

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class DocumentFiles;
class EditorHost;
class QMainWindow;
class QMenu;
class SplitView;

struct WindowState {
    QString path;
    qint32 caret = 0;
    int topLine = 0; // the first line in sight, from 0
    bool split = false;
    bool operator==(const WindowState &) const = default;
};

class WindowSession : public QObject
{
    Q_OBJECT
public:
    WindowSession(EditorHost &host, DocumentFiles &files, SplitView &split, QMainWindow *window);
    ~WindowSession() override;

    // Adds the switch "Открывать прежние окна".
    void attachTo(QMenu *viewMenu);

    WindowState state() const;
    // Opens the state's file in this window and puts back the rest; false
    // when the file could not be opened.
    bool restore(const WindowState &state);
    // The window closes.
    void closing();

    // Writes every open window's state, and keeps the list so while the
    // program ends.
    static void programEnding();
    // The states kept, in the order the windows opened.
    static QList<WindowState> kept();
    // At start: opens each window of the states, as kept before the
    // recovery copies were offered, whose file is not open already,
    // windowFor giving the window for it. A file that has gone is left out,
    // and the first window's status bar says so.
    static void reopen(const QList<WindowState> &states, const std::function<WindowSession *()> &windowFor);

private:
    static QList<WindowSession *> &all();
    static void keepAll();
    bool isKept() const;
    void onceOnScreen(std::function<void()> run);

    EditorHost &host_;
    DocumentFiles &files_;
    SplitView &split_;
    QMainWindow *window_;
    bool closed_ = false;
};
