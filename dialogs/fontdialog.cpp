/*
 * Reworks the widgets Qt's own font dialog has already built, finding them by their kind and their
 * links to each other, since Qt gives no access to them. The constructor translates the style
 * names, then either adds a colour list to the effects box or hides that box. The chosen colour
 * lives only in that list, as the data of its current entry, and each change of entry recolours
 * the sample text. Where an expected widget is not found, the step that needs it is left out and
 * the dialog stays as Qt made it.
 */
#include "dialogs/fontdialog.h"

#include "core/colouring/colourvalue.h"
#include "core/dialogs/fontcolours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QIntValidator>
#include <QPixmap>
#include <QStringListModel>
#include <QStyledItemDelegate>

namespace {

// Fonts name their styles in English ("Bold Italic"); the translation knows them.
QString shownStyle(const QString &style)
{
    // A style the translation has no entry for comes back as it was given.
    return QCoreApplication::translate("QFontDatabase", style.toUtf8().constData());
}

// Changes only what the list paints: the model keeps the names as the font gives them, so choosing
// a style still works by its own name.
class StyleNameDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &) const override
    {
        return shownStyle(value.toString());
    }
};

QIcon swatch(quint32 colour)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(ColourValue::toColor(colour));
    return QIcon(pixmap);
}

} // namespace

FontDialog::FontDialog(bool effects, QWidget *parent)
    : QFontDialog(parent)
{
    // Must be set, as the platform's own dialog would show none of the widgets changed below.
    setOption(QFontDialog::DontUseNativeDialog);
    showStylesTranslated();
    // Any check box in the effects box would do, as only its parent is used.
    auto *strikeOut = findChild<QCheckBox *>();
    QWidget *effectsBox = strikeOut ? strikeOut->parentWidget() : nullptr;
    if (!effectsBox)
        return;
    if (effects) {
        addColourList(effectsBox);
        // Room for the colour list without squeezing the font lists.
        resize(width(), height() + effectsBox->sizeHint().height() / 2);
    } else {
        effectsBox->hide();
    }
}

void FontDialog::addColourList(QWidget *effects)
{
    colours_ = new QComboBox(effects);
    colours_->setObjectName(QStringLiteral("fontColour"));
    // The colour value is stored as the entry's data, by which setCurrentColour() finds it and
    // currentColour() reads it.
    for (const FontColour &colour : fontColours)
        colours_->addItem(swatch(colour.value), QString::fromUtf8(colour.name), colour.value);
    auto *label = new QLabel(QStringLiteral("&Цвет:"), effects);
    label->setBuddy(colours_);
    effects->layout()->addWidget(label);
    effects->layout()->addWidget(colours_);
    // Connected once the list is filled: the first entry added becomes current by itself, so the
    // sample is coloured by the direct call that follows.
    connect(colours_, &QComboBox::currentIndexChanged, this, &FontDialog::showColourInSample);
    showColourInSample();
}

void FontDialog::setCurrentColour(quint32 colour)
{
    if (!colours_)
        return;
    // An unlisted colour gets an entry of its own at the end. Given again, it is found there and
    // not added twice.
    int index = colours_->findData(colour);
    if (index < 0) {
        colours_->addItem(swatch(colour), QStringLiteral("Другой"), colour);
        index = colours_->count() - 1;
    }
    colours_->setCurrentIndex(index);
}

quint32 FontDialog::currentColour() const
{
    // Without the colour list the answer is 0, which is also the value of black.
    return colours_ ? colours_->currentData().toUInt() : 0;
}

void FontDialog::limitSizes(int smallest, int largest)
{
    // Of Qt's three lists the sizes' is the one no read-only line above echoes.
    QList<QListView *> lists = findChildren<QListView *>();
    // The size line is known by its integer validator. The read-only lines have their lists as
    // focus proxies, and those lists are struck out.
    QLineEdit *sizeEdit = nullptr;
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (edit->isReadOnly())
            lists.removeOne(qobject_cast<QListView *>(edit->focusProxy()));
        else if (qobject_cast<const QIntValidator *>(edit->validator()))
            sizeEdit = edit;
    }
    // Exactly one list must be left, or no limit is set at all.
    QListView *sizes = lists.size() == 1 ? lists.first() : nullptr;
    auto *model = sizes ? qobject_cast<QStringListModel *>(sizes->model()) : nullptr;
    if (!model || !sizeEdit)
        return;
    // Limits what is typed; the list is cut separately below.
    sizeEdit->setValidator(new QIntValidator(smallest, largest, sizeEdit));
    // Qt fills the list anew for each family and style; it is cut once Qt is done.
    const auto limit = [sizes, model, smallest, largest] {
        // With limits of 8 and 72, the entries 6 and 7 go and 8 to 72 stay.
        QStringList kept;
        for (const QString &size : model->stringList()) {
            if (size.toInt() >= smallest && size.toInt() <= largest)
                kept << size;
        }
        // Setting the list resets the model and so queues this function once more; that second run
        // finds nothing to cut and ends here.
        if (kept == model->stringList())
            return;
        // The reset loses the current row, so the size is noted first and chosen again if it is
        // still in the list.
        const QString current = sizes->currentIndex().data().toString();
        model->setStringList(kept);
        if (const qsizetype row = kept.indexOf(current); row >= 0)
            sizes->setCurrentIndex(model->index(int(row)));
    };
    connect(model, &QAbstractItemModel::modelReset, this, limit, Qt::QueuedConnection);
    // The list as it stands was filled before the connection was made.
    limit();
}

void FontDialog::showStylesTranslated()
{
    // The style list and the read-only line above it that echoes its choice.
    QLineEdit *styleEcho = nullptr;
    // The family's line is made before the style's, so the second read-only line tied to a list is
    // the style's.
    int echoes = 0;
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (edit->isReadOnly() && qobject_cast<QListView *>(edit->focusProxy()) && ++echoes == 2)
            styleEcho = edit;
    }
    if (!styleEcho)
        return;
    // The loop above has already tested that the proxy is a list view.
    auto *styles = static_cast<QListView *>(styleEcho->focusProxy());
    styles->setItemDelegate(new StyleNameDelegate(styles));
    // Setting the text calls this again through textChanged. The translated name has no
    // translation of its own, so the second call changes nothing and the chain ends.
    const auto translate = [styleEcho](const QString &text) {
        const QString shown = shownStyle(text);
        if (shown != text)
            styleEcho->setText(shown);
    };
    connect(styleEcho, &QLineEdit::textChanged, this, translate);
    translate(styleEcho->text());
}

void FontDialog::showColourInSample()
{
    // Found by the object name Qt gives it; without it the colour is still chosen, only not shown.
    auto *sample = findChild<QLineEdit *>(QStringLiteral("qt_fontDialog_sampleEdit"));
    if (!sample || !colours_)
        return;
    QPalette palette = sample->palette();
    palette.setColor(QPalette::Text, ColourValue::toColor(currentColour()));
    sample->setPalette(palette);
}
