/*
 * Builds the palette's lists and buttons from table rows and turns a click into inserted text.
 * Rows and their buttons sit in one map keyed by index, and a button's signal carries just that
 * index, so press() looks the row up afresh. insertPieces() then chooses between wrapping the
 * selection, putting a pair around the caret and inserting the pieces as they come. The lists
 * belong to the palette itself, and builders read them when a button is pressed.
 */
#include "palette/palette.h"

#include "core/layout/controlnames.h"
#include "core/layout/designfont.h"
#include "core/layout/twips.h"
#include "core/palette/tagpair.h"
#include "dialogs/dialogparts.h"
#include "dialogs/themedicon.h"
#include "editor/editorhost.h"
#include "editor/keptselection.h"
#include "editor/richtextbox.h"
#include "palette/selectionwrap.h"

#include <QComboBox>
#include <QFrame>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

QFont buttonFont(ButtonFont font)
{
    if (font == ButtonFont::SmallBold)
        return DesignFont::comicSans(9, true);
    return DesignFont::comicSans(12);
}

constexpr int iconHeight = 16;  // pixels; the icons are drawn on this grid
constexpr int iconMargin = 8;   // pixels left beside an icon inside its button
constexpr int listHeight = 360; // twips

Q_LOGGING_CATEGORY(paletteLog, "tessarin.palette", QtWarningMsg)

} // namespace

Palette::Palette(EditorHost &host, const PaletteDialogs &dialogs, const QList<QFrame *> &panels,
                 QObject *parent)
    : QObject(parent)
    , host_(host)
    , dialogs_(dialogs)
    , panels_(panels)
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
    auto *list = new QComboBox(panels_.at(panel));
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    list->setFont(buttonFont(ButtonFont::SmallBold));
    list->setToolTip(toolTip);
    for (int item = 1; item <= itemCount; ++item)
        list->addItem(QString::number(item));
    // The first item is chosen from the start, so currentText() gives "1" until the user picks
    // another.
    list->setCurrentIndex(0);
    list->setGeometry(Twips::toPixels(twips));
    DialogParts::nameUnlabelledList(list, toolTip);
    return list;
}

// Taken by value so that each row can be moved into its entry. An index must be free, as
// removeRow() leaves it, because emplace() keeps an entry that is already there.
void Palette::addRows(std::vector<PaletteRow> rows)
{
    for (PaletteRow &row : rows) {
        Q_ASSERT_X(!entries_.contains(row.index), "Palette::addRows", "index added twice");
        QPushButton *created = createButton(row);
        // Copied out first, so that the key does not depend on a row that the same call moves
        // from.
        const int index = row.index;
        entries_.emplace(index, Entry{std::move(row), created});
    }
}

QPushButton *Palette::createButton(const PaletteRow &row)
{
    auto *created = new QPushButton(panels_.at(row.panel));
    created->setObjectName(controlArrayName("Command6", row.index));
    created->setFont(buttonFont(row.font));
    created->setToolTip(row.toolTip);
    created->setAccessibleName(row.toolTip);
    const QRect place = Twips::toPixels(QRect(row.left, PaletteRow::top, row.width, PaletteRow::height));
    created->setGeometry(place);
    if (row.caption.isEmpty()) {
        created->setIcon(ThemedIcon::fromSvg(row.icon));
        // The width follows the button and the height stays fixed, so a wide button can show a
        // wide picture without a taller one.
        created->setIconSize(QSize(place.width() - iconMargin, iconHeight));
    } else {
        created->setText(row.caption);
    }
    // The index is captured by value, since the row passed in is moved away after this call. With
    // the palette as context, the connection ends when the palette is destroyed.
    connect(created, &QPushButton::clicked, this, [this, index = row.index] { press(index); });
    return created;
}

QPushButton *Palette::button(int index) const
{
    const auto found = entries_.find(index);
    return found == entries_.end() ? nullptr : found->second.button;
}

// An unknown index or a caught error skips the insertion but still reaches the closing lines, so
// the colouring and the focus are brought up to date either way.
void Palette::press(int index)
{
    RichTextBox *box = host_.richTextBox();
    const auto found = entries_.find(index);
    if (found != entries_.end()) {
        try {
            // A copy: the press may change the array.
            insertPieces(PaletteRow(found->second.row));
        } catch (const std::exception &error) {
            qCWarning(paletteLog) << "press of" << index << "failed:" << error.what();
            QMessageBox message(QMessageBox::Critical, u"Ошибка"_s,
                                u"Не удалось вставить текст: "_s + QString::fromLocal8Bit(error.what()),
                                QMessageBox::Ok, box->window());
            message.exec();
        }
    }
    // A selection that a press put between tags stays selected.
    const KeptSelection kept(box);
    host_.HighlightTags(box);
    box->setFocus();
}

void Palette::removeRow(int index)
{
    const auto found = entries_.find(index);
    if (found == entries_.end())
        return;
    // It may be the button whose signal runs now.
    QPushButton *gone = found->second.button;
    // deleteLater() waits for the event loop, so the button is hidden and loses its name at once.
    // A new button with the same index can then be made without a search by name finding this one.
    gone->hide();
    gone->setObjectName(QString());
    gone->deleteLater();
    entries_.erase(found);
}

void Palette::insertPieces(const PaletteRow &row)
{
    // Pairs are handled before piecesOf(), which would join the two texts and lose the place
    // between them.
    if (const auto *around = std::get_if<TagPair>(&row.content)) {
        if (host_.richTextBox()->selLength() > 0)
            wrapSelection(host_, *around);
        else
            insertAround(host_, *around);
        return;
    }
    const std::optional<QStringList> pieces = piecesOf(row, {dialogs_, *combo1_, *combo2_});
    if (!pieces)
        return;
    // A lone piece that TagPair::of() can split goes around the selection; several pieces, or one
    // that it cannot split, go on to the plain insertion below.
    if (pieces->size() == 1 && host_.richTextBox()->selLength() > 0) {
        if (const auto pair = TagPair::of(pieces->front())) {
            wrapSelection(host_, *pair);
            return;
        }
    }
    ::insertPieces(host_, *pieces);
}
