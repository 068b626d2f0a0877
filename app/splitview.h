#pragma once
// The source and its live page side by side: Вид → "Просмотр рядом" (F12)
// and its toolbar toggle, the splitter the two share, and the division of
// it, a setting that every window shows. The editing surface is in the
// splitter only while the page is beside it.

#include <QObject>

class EditorHost;
class LivePreview;
class PreviewPane;
class QAbstractButton;
class QAction;
class QMenu;
class QSplitter;

class SplitView : public QObject
{
    Q_OBJECT
public:
    SplitView(EditorHost &host, QAbstractButton *toggle, QObject *parent);

    void attachTo(QMenu *viewMenu);
    // Where the window puts the editing surface: the surface, or the
    // splitter that holds it and the page.
    void placeSurface(const QRect &place);
    bool isShown() const;
    // The live page, once it was first shown.
    QWidget *page() const;
    void setShown(bool shown);
    // The program inserted text: the page follows at once.
    void textAdded();

signals:
    void shownChanged(bool shown);

private:
    void moveSurface(bool intoArea);
    void showChecked(bool shown);
    void keepDivision();
    void applyDivision();

    EditorHost &host_;
    QSplitter *area_;
    QAbstractButton *toggle_;
    QAction *action_ = nullptr;
    PreviewPane *pane_ = nullptr;
    LivePreview *live_ = nullptr;
    bool keepingDivision_ = false;
};
