/*
 * Lets the user set up one of two polls, a rating with fixed answers or a free opinion, and
 * inserts it into the editor's text. One number, the kind, ties the parts together: 0 is the
 * rating and 1 the opinion in pollKinds, kinds_, samples_ and settings_, so their orders must
 * agree. A click on a kind button turns both stacks to its page. The insert button reads the
 * chosen page into a RatingPoll or OpinionPoll, has the matching generator make the pieces, hands
 * them to the host and closes the dialog.
 */
#include "wizards/frmmaster1.h"

#include "core/layout/controlnames.h"
#include "core/layout/designfont.h"
#include "core/wizards/pollgenerator.h"
#include "editor/editorhost.h"
#include "wizards/fieldgrid.h"
#include "wizards/wizardsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const QString addressLabel = QStringLiteral("Куда отправлять результаты (например: ivan@example.com)");
const QString subjectLabel = QStringLiteral("Тема письма (которое к вам придет)");
const QString titleLabel = QStringLiteral("Назавние опроса");
const QString tableCaption =
    QStringLiteral("Оформление в виде таблицы (в случае отказа оформления не будет)");
const QString sendCaptionLabel = QStringLiteral("Название кнопки \"отправить\"");
const QString sendCaption = QStringLiteral("Отправить");

// A kind's button caption, in UTF-8, and the resource path of its sample picture. The caption must
// go through QString::fromUtf8, since the letters are not Latin-1.
struct PollKind {
    const char *caption;
    const char *sample;
};
const std::array<PollKind, 2> pollKinds{{
    {"Вам понравился сайт?", ":/wizards/ratingpoll.svg"},
    {"Ваше мнение по поводу...", ":/wizards/opinionpoll.svg"},
}};

// Object names of the answer fields and, at the same index, their first texts. Both arrays must
// stay the same length as the answers of rating_ and of RatingPoll, since the loops use one index
// for all of them.
const std::array<const char *, 5> answerNames{"Text3", "Text4", "Text5", "Text6", "Text7"};
const std::array<const char *, 5> answerDefaults{
    "Отличный, лучше нет!", "Довольно хороший", "Видел получше", "Ужасный", "Хуже нету",
};

const QSize sampleSize(220, 160);

} // namespace

frmMaster1::frmMaster1(EditorHost &host, QWidget *owner)
    : QDialog(owner)
    , host_(host)
{
    setObjectName(QStringLiteral("frmMaster1"));
    auto *layout = new QVBoxLayout;
    auto *top = new QHBoxLayout;
    top->addWidget(createKinds(), 1);
    top->addWidget(createSamples());
    layout->addLayout(top);

    // The pages go in by kind: the rating first, as 0, then the opinion, as 1. selectKind relies
    // on that order.
    settings_ = new QStackedLayout;
    settings_->addWidget(createRatingSettings());
    settings_->addWidget(createOpinionSettings());
    layout->addLayout(settings_);

    const WizardButtons buttons = createWizardButtons(this);
    connect(buttons.insert, &QPushButton::clicked, this, &frmMaster1::insert);
    makeFixedSizeWizard(this, QStringLiteral("Мастер создания опроса"), layout, buttons);

    kinds_[0]->setChecked(true);
    // The dialog would give the first key to its default button.
    kinds_[0]->setFocus();
    // setChecked above raises no clicked signal, so the first pages are chosen here; both stacks
    // must be filled by now.
    selectKind(0);
    // opinionPoll() uses this index to look up wrapMethods(), so it must be a real entry and not
    // -1.
    opinion_.wrap->setCurrentIndex(0);
}

QWidget *frmMaster1::createKinds()
{
    auto *frame = new QGroupBox(QStringLiteral("Виды опроса"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *layout = new QVBoxLayout(frame);
    const QFont font = DesignFont::comicSans(9.75, true);
    for (int kind = 0; kind < int(pollKinds.size()); ++kind) {
        auto *button = new QPushButton(QString::fromUtf8(pollKinds[std::size_t(kind)].caption), frame);
        button->setObjectName(controlArrayName("Option1", kind));
        button->setCheckable(true);
        // Buttons under one parent then behave as radio buttons: checking one releases the other,
        // and a click on the checked one leaves it checked. insert() can therefore judge the kind
        // by kinds_[0] alone.
        button->setAutoExclusive(true);
        // A push button in a dialog is auto-default unless told otherwise and would take Enter
        // while it has the focus; this leaves Enter to the dialog's default button.
        button->setAutoDefault(false);
        button->setFont(font);
        connect(button, &QPushButton::clicked, this, [this, kind] { selectKind(kind); });
        layout->addWidget(button);
        kinds_[std::size_t(kind)] = button;
    }
    layout->addStretch();
    return frame;
}

QWidget *frmMaster1::createSamples()
{
    auto *area = new QWidget(this);
    samples_ = new QStackedLayout(area);
    for (int kind = 0; kind < int(pollKinds.size()); ++kind) {
        auto *picture = new QLabel(area);
        picture->setObjectName(controlArrayName("Picture1", kind));
        // The picture has no text of its own for a screen reader, so it is named after its kind's
        // caption.
        picture->setAccessibleName(QStringLiteral("Образец опроса «%1»")
                                       .arg(QString::fromUtf8(pollKinds[std::size_t(kind)].caption)));
        picture->setFixedSize(sampleSize);
        picture->setPixmap(
            svgPicture(QLatin1String(pollKinds[std::size_t(kind)].sample), sampleSize));
        samples_->addWidget(picture);
    }
    return area;
}

QWidget *frmMaster1::createRatingSettings()
{
    auto *frame = new QGroupBox(QStringLiteral("Настройки опроса"), this);
    frame->setObjectName(controlArrayName("Frame2", 0));
    // Only a helper for the layout: it goes at the end of the method, while the fields stay with
    // the frame and rating_ keeps pointers to them for ratingPoll().
    FieldGrid grid(frame);
    rating_.address = grid.addText("Text1", addressLabel);
    rating_.subject = grid.addText("Text9", subjectLabel, QStringLiteral("Результаты"));
    rating_.title = grid.addText("Text10", titleLabel, QStringLiteral("Вам понравился сайт?"));
    // Index 0 gives the field Text3, labelled as answer 1, and index 4 gives Text7, labelled as
    // answer 5. The hint added after the loop stands right below the last of them.
    for (std::size_t i = 0; i < answerNames.size(); ++i)
        rating_.answers[i] = grid.addText(answerNames[i],
                                          QStringLiteral("Вариант ответа №%1").arg(i + 1),
                                          QString::fromUtf8(answerDefaults[i]));
    grid.addHint(QStringLiteral("В случае незаполнения данный вариант будет отсутствовать!"));
    rating_.table = grid.addCheck("Check1", tableCaption, true);
    rating_.sendCaption = grid.addText("Text8", sendCaptionLabel, sendCaption);
    grid.addStretch();
    return frame;
}

QWidget *frmMaster1::createOpinionSettings()
{
    auto *frame = new QGroupBox(QStringLiteral("Настройки опроса"), this);
    frame->setObjectName(controlArrayName("Frame2", 1));
    FieldGrid grid(frame);
    // The items follow the order of wrapMethods(), with none added or sorted, so the chosen index
    // leads back to the method in opinionPoll().
    QStringList wrapItems;
    for (const WrapMethod &method : wrapMethods())
        wrapItems << QString::fromUtf8(method.caption);
    opinion_.address = grid.addText("Text18", addressLabel);
    opinion_.subject = grid.addText("Text11", subjectLabel, QStringLiteral("Результаты"));
    opinion_.title = grid.addText("Text2", titleLabel, QStringLiteral("Ваше мнение по поводу..."));
    opinion_.opinion = grid.addText("Text13", QStringLiteral("Поле мнение"));
    // The columns, the rows and the sender's length are plain text fields and go into the poll as
    // the text they hold, with no conversion to numbers here.
    opinion_.columns = grid.addText("Text16", QStringLiteral("Символов в строке"), QStringLiteral("5"));
    opinion_.rows = grid.addText("Text17", QStringLiteral("Строк"), QStringLiteral("5"));
    opinion_.wrap = grid.addCombo("Combo1", QStringLiteral("Метод переноса строк"), wrapItems, false);
    opinion_.sender = grid.addText("Text14", QStringLiteral("Отправитель"));
    opinion_.senderLength = grid.addText("Text19", QStringLiteral("Длина"), QStringLiteral("20"));
    opinion_.senderItem = grid.addCheck("Check3", QStringLiteral("Пункт \"Отправитель\""), true);
    opinion_.clearButton = grid.addCheck("Check4", QStringLiteral("Кнопка \"Очистить\""), true);
    opinion_.table = grid.addCheck("Check2", tableCaption, true);
    opinion_.clearCaption = grid.addText("Text15", QStringLiteral("Название кнопки \"Очистить\""),
                                         QStringLiteral("Очистить"));
    opinion_.sendCaption = grid.addText("Text12", sendCaptionLabel, sendCaption);
    return frame;
}

// Turns the sample and the settings together. It does not check the kind's button, so a caller
// other than a click must do that too, or insert() would read the other page.
void frmMaster1::selectKind(int kind)
{
    samples_->setCurrentIndex(kind);
    settings_->setCurrentIndex(kind);
}

RatingPoll frmMaster1::ratingPoll() const
{
    RatingPoll poll;
    poll.address = rating_.address->text();
    poll.subject = rating_.subject->text();
    poll.title = rating_.title->text();
    // An emptied answer is copied as an empty string and keeps its place, so the third field is
    // still answers[2] when the second is blank.
    for (std::size_t i = 0; i < poll.answers.size(); ++i)
        poll.answers[i] = rating_.answers[i]->text();
    poll.table = rating_.table->isChecked();
    poll.sendCaption = rating_.sendCaption->text();
    return poll;
}

OpinionPoll frmMaster1::opinionPoll() const
{
    OpinionPoll poll;
    poll.address = opinion_.address->text();
    poll.subject = opinion_.subject->text();
    poll.title = opinion_.title->text();
    poll.opinion = opinion_.opinion->text();
    poll.columns = opinion_.columns->text();
    poll.rows = opinion_.rows->text();
    // The list shows the method's caption, but the poll takes its value, found by the index the
    // two share.
    poll.wrap = QLatin1String(wrapMethods().at(std::size_t(opinion_.wrap->currentIndex())).value);
    poll.sender = opinion_.sender->text();
    poll.senderLength = opinion_.senderLength->text();
    poll.senderItem = opinion_.senderItem->isChecked();
    poll.clearButton = opinion_.clearButton->isChecked();
    poll.table = opinion_.table->isChecked();
    // The caption is copied even when the clear button is switched off; the check box travels
    // separately as poll.clearButton.
    poll.clearCaption = opinion_.clearCaption->text();
    poll.sendCaption = opinion_.sendCaption->text();
    return poll;
}

void frmMaster1::insert()
{
    // Only the chosen page is read; whatever was typed on the other one is left out. The pieces go
    // to the host before accept() ends the dialog.
    const bool rating = kinds_[0]->isChecked();
    insertPieces(host_, rating ? ratingPollPieces(ratingPoll()) : opinionPollPieces(opinionPoll()));
    accept();
}
