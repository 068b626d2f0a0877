/*
 * The dialog keeps plain pointers to its widgets, grouped by settings page; the widgets belong to
 * Qt's parent-child tree, so nothing here deletes them.
 */
#pragma once
// The poll wizard: builds a rating or an opinion poll form from its settings
// and inserts it at the main window's caret.

#include <QDialog>

#include <array>

class EditorHost;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedLayout;
struct OpinionPoll;
struct RatingPoll;

class frmMaster1 : public QDialog
{
    Q_OBJECT
public:
    frmMaster1(EditorHost &host, QWidget *owner);

private:
    QWidget *createKinds();
    QWidget *createSamples();
    QWidget *createRatingSettings();
    QWidget *createOpinionSettings();
    void selectKind(int kind);
    RatingPoll ratingPoll() const;
    OpinionPoll opinionPoll() const;
    void insert();

    // Held by reference, so the host must outlive the dialog.
    EditorHost &host_;
    // The index is the poll kind and matches the page order of both stacks.
    std::array<QPushButton *, 2> kinds_{};
    QStackedLayout *samples_ = nullptr;
    QStackedLayout *settings_ = nullptr;

    // Null until createRatingSettings fills it; ratingPoll dereferences every pointer without a
    // check.
    struct RatingFields {
        QLineEdit *address, *subject, *title;
        std::array<QLineEdit *, 5> answers;
        QCheckBox *table;
        QLineEdit *sendCaption;
    } rating_{};

    struct OpinionFields {
        QLineEdit *address, *subject, *title, *opinion, *columns, *rows;
        QComboBox *wrap;
        QLineEdit *sender, *senderLength;
        QCheckBox *senderItem, *clearButton, *table;
        QLineEdit *clearCaption, *sendCaption;
    } opinion_{};
};
