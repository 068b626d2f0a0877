#include "palette/palette.h"

#include "app/controlnames.h"
#include "app/form1.h"
#include "app/richtextbox.h"
#include "app/twips.h"

#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

QFont buttonFont(ButtonFont font)
{
    if (font == ButtonFont::SmallBold)
        return QFont(u"Comic Sans MS"_s, 9, QFont::Bold);
    return QFont(u"Comic Sans MS"_s, 12);
}

constexpr int iconHeight = 16;  // pixels; the icons are drawn on this grid
constexpr int iconMargin = 8;   // pixels left beside an icon inside its button
constexpr int listHeight = 360; // twips

} // namespace

Palette::Palette(Form1 &form)
    : QObject(&form)
    , form_(form)
{
    setObjectName(u"palette"_s);
    combo2_ = createList("Combo2", 0, QRect(840, PaletteRow::top, 615, listHeight),
                         u"Размер шрифта"_s, 7);
    combo1_ = createList("Combo1", 0, QRect(9720, 195, 615, listHeight),
                         u"Величина заголовка"_s, 6);
    addRows(paletteRows());
}

QComboBox *Palette::createList(const char *name, int panel, QRect twips, const QString &toolTip,
                               int itemCount)
{
    auto *list = new QComboBox(form_.panel(panel));
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    list->setFont(buttonFont(ButtonFont::SmallBold));
    list->setToolTip(toolTip);
    for (int item = 1; item <= itemCount; ++item)
        list->addItem(QString::number(item));
    list->setCurrentIndex(0);
    list->setGeometry(Twips::toPixels(twips));
    return list;
}

void Palette::addRows(std::vector<PaletteRow> rows)
{
    for (PaletteRow &row : rows) {
        Q_ASSERT_X(!entries_.contains(row.index), "Palette::addRows", "index added twice");
        QPushButton *created = createButton(row);
        const int index = row.index;
        entries_.emplace(index, Entry{std::move(row), created});
    }
}

QPushButton *Palette::createButton(const PaletteRow &row)
{
    auto *created = new QPushButton(form_.panel(row.panel));
    created->setObjectName(controlArrayName("Command6", row.index));
    created->setFont(buttonFont(row.font));
    created->setToolTip(row.toolTip);
    const QRect place = Twips::toPixels(QRect(row.left, PaletteRow::top, row.width, PaletteRow::height));
    created->setGeometry(place);
    if (row.caption.isEmpty()) {
        created->setIcon(QIcon(row.icon));
        created->setIconSize(QSize(place.width() - iconMargin, iconHeight));
    } else {
        created->setText(row.caption);
    }
    connect(created, &QPushButton::clicked, this, [this, index = row.index] { press(index); });
    return created;
}

QPushButton *Palette::button(int index) const
{
    const auto found = entries_.find(index);
    return found == entries_.end() ? nullptr : found->second.button;
}

void Palette::press(int index)
{
    RichTextBox *box = form_.richTextBox();
    try {
        const auto found = entries_.find(index);
        if (found != entries_.end()) {
            const QStringList pieces = piecesOf(found->second.row, form_);
            const UndoStep step(box);
            for (const QString &piece : pieces)
                form_.AddText(piece);
        }
    } catch (...) {
        // The failure guard: the block is abandoned without a word.
    }
    form_.HighlightTags(box);
    box->setFocus();
}
