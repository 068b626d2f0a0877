#pragma once
// The non-modal Replace window: finds forward and back with the comparison
// options, within the document or within the selection it was given, going
// round at the ends; replaces one match or all of them, each time as one
// undoable edit; and marks every match in the visible part of the editor
// while it is open.

#include "core/search/searchsubject.h"
#include "core/search/textfinder.h"
#include "core/search/trackedrange.h"

#include <QDialog>
#include <QTimer>

#include <optional>

class EditorHost;
class HistoryBox;
class PatternField;
class QCheckBox;
class QLabel;
class QPushButton;
class RichTextBox;

class Replace : public QDialog
{
    Q_OBJECT
public:
    Replace(EditorHost &host, QWidget *owner);

    // Shows the window in front, with the find text selected.
    void showInFront();

    void findNext();
    void findPrevious();
    // Replaces the selection when it is a match, then finds the next one.
    void replaceOne();
    void replaceAll();

    // Every way of closing ends here: the marks go and the editor takes the focus.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Direction { Forward, Back };
    enum class Outcome { Found, FoundAfterGoingRound, NotFound };

    void layOut();
    void onPatternChanged();
    void onSelectionOnlyToggled(bool on);
    TextRange searchedRange(QStringView text) const;
    // Selects the match found and tells in the status line how it went.
    Outcome find(Direction direction);
    void select(qsizetype start, qsizetype length);
    void showStatus(const QString &text);
    // False, said in the status line, while the text may not be edited.
    bool textIsEditable();
    void rememberTexts();
    void markVisibleMatches();

    EditorHost &host_;
    RichTextBox *box_;
    SearchSubject subject_;
    TrackedRange selectionOnly_;
    PatternField *field_;
    HistoryBox *replaceText_;
    QCheckBox *inSelection_;
    QLabel *status_;
    QList<QPushButton *> searchButtons_;
    QTimer markTimer_;
    bool placed_ = false;
    // The match found last, so that Next passes an empty one.
    std::optional<TextRange> lastFound_;
};
