/*
 * Asks for one of two kinds of printout and, for the source, whether to use colours. The saved
 * choices fill the controls at the start and are written back only on acceptance, so cancelling
 * leaves them as they were. The colour box is usable only while the source is selected and the
 * tags are coloured, and both the answer and the saving go by that state.
 */
#include "dialogs/printchoice.h"

#include "core/settings/settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

PrintChoice::PrintChoice(const Words &words, bool coloured, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , coloured_(coloured)
    , page_(new QRadioButton(u"&Страницу, как её показывает броузер"_s))
    , source_(new QRadioButton(u"&Исходный текст с номерами строк"_s))
    , colours_(new QCheckBox(u"В &цветах подсветки тэгов"_s))
{
    setObjectName(u"printChoice"_s);
    setWindowTitle(words.title);
    page_->setObjectName(u"printPage"_s);
    source_->setObjectName(u"printSource"_s);
    colours_->setObjectName(u"printColours"_s);
    colours_->setToolTip(coloured ? u"Тэги напечатаются теми же цветами, что на экране"_s
                                  : u"Подсветка тэгов выключена: текст напечатается чёрным"_s);
    const Settings &settings = Settings::instance();
    (settings.printSource.value() ? source_ : page_)->setChecked(true);
    colours_->setChecked(coloured && settings.printColours.value());

    auto *what = new QGroupBox(u"Что печатать"_s, this);
    auto *choices = new QVBoxLayout(what);
    // Sharing the group box as parent makes the two radio buttons exclude each other.
    choices->addWidget(page_);
    choices->addWidget(source_);
    auto *indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(colours_);
    choices->addLayout(indented);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *go = buttons->addButton(words.confirm, QDialogButtonBox::AcceptRole);
    go->setObjectName(u"printGo"_s);
    go->setDefault(true);
    buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole)->setObjectName(u"cancelButton"_s);
    // QDialog::accept is virtual, so this connection reaches the override below, which saves the
    // choices.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(source_, &QRadioButton::toggled, this, &PrintChoice::follow);
    // The buttons were set before the connection was made, so the box's first state has to be
    // worked out here.
    follow();
}

void PrintChoice::follow()
{
    colours_->setEnabled(coloured_ && source_->isChecked());
}

bool PrintChoice::source() const
{
    return source_->isChecked();
}

// A box left ticked but disabled counts as no: tick colours, switch to the page, and this returns
// false.
bool PrintChoice::colours() const
{
    return colours_->isEnabled() && colours_->isChecked();
}

void PrintChoice::accept()
{
    Settings &settings = Settings::instance();
    settings.printSource.setValue(source());
    // A disabled box does not speak for the user. If colours were saved as true and highlighting
    // is off, the box shows unticked, and the saved true must survive.
    if (colours_->isEnabled())
        settings.printColours.setValue(colours_->isChecked());
    QDialog::accept();
}
