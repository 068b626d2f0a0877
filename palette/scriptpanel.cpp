/*
 * Fills the script panel with two linked lists and adds two buttons to the palette. Choosing a
 * category in the first list refills the second, and a press of either button comes back through a
 * builder to piecesFor(), which looks for a library entry by the chosen type and the button's
 * index. What the entry needs decides whether its text goes out at once, after a picture is
 * copied, or with the running column number. The builders hold a pointer to this object, so it
 * must live as long as its buttons can be pressed.
 */
#include "palette/scriptpanel.h"

#include "core/document/document.h"
#include "core/layout/twips.h"
#include "core/palette/scriptlibrary.h"
#include "dialogs/dialogparts.h"
#include "editor/editorhost.h"
#include "palette/palette.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int panelIndex = 6;

QLabel *createLabel(QWidget *panel, const char *name, const QString &text, QRect twips)
{
    auto *label = new QLabel(text, panel);
    label->setObjectName(QLatin1String(name));
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
    // The design's labels take the form's 8-point default font, and Qt's
    // indent for framed labels is wider than the design leaves room for.
    QFont font = label->font();
    font.setPointSize(8);
    label->setFont(font);
    label->setIndent(1);
    label->setGeometry(Twips::toPixels(twips));
    return label;
}

QComboBox *createList(QWidget *panel, const char *name, QRect twips)
{
    auto *list = new QComboBox(panel);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    list->setGeometry(Twips::toPixels(twips));
    return list;
}

void warn(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, u"Предупреждение"_s, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

ScriptPanel::ScriptPanel(EditorHost &host, Palette &palette, QFrame *panel, QObject *parent)
    : QObject(parent)
    , host_(host)
    , panel_(panel)
{
    setObjectName(u"ScriptPanel"_s);
    QLabel *label1 = createLabel(panel, "Label1", u"Категория:"_s, {120, 240, 1095, 255});
    combo3_ = createList(panel, "Combo3", {1320, 195, 2055, 315});
    DialogParts::labelField(label1, combo3_);
    QLabel *label2 = createLabel(panel, "Label2", u"Тип:"_s, {3480, 240, 495, 255});
    combo4_ = createList(panel, "Combo4", {4080, 200, 4695, 315});
    DialogParts::labelField(label2, combo4_);

    QStringList names;
    for (const ScriptCategory &category : ScriptLibrary::categories())
        names << category.name;
    // Sorting means that a position in the list need not match the library's order, so
    // chooseCategory() looks the category up by its name.
    names.sort(Qt::CaseInsensitive);
    combo3_->addItems(names);
    // Filling an empty combo box selects its first item; this undoes that. The activated signal
    // comes from a user's choice and not from this call, so the type list stays empty until a
    // category is picked.
    combo3_->setCurrentIndex(-1);
    connect(combo3_, &QComboBox::activated, this, &ScriptPanel::chooseCategory);

    // Makes one builder per button; the captured index is all that tells them apart.
    const auto builder = [this](int index) {
        return [this, index](const PressContext &) { return piecesFor(index); };
    };
    palette.addRows({
        {ScriptLibrary::scriptButton, panelIndex, 8880, 1215, u"Скрипт"_s, {},
         u"Вставить скрипт"_s, builder(ScriptLibrary::scriptButton)},
        {ScriptLibrary::objectButton, panelIndex, 10200, 1215, u"Обьект"_s, {},
         u"Вставить обьект скрипта"_s, builder(ScriptLibrary::objectButton)},
    });
}

void ScriptPanel::chooseCategory()
{
    const ScriptCategory *category = ScriptLibrary::category(combo3_->currentText());
    // Leaves before clear(), so a name that is not found keeps the types already listed.
    if (!category)
        return;
    combo4_->clear();
    combo4_->addItems(category->types);
    // Without this the first type would be chosen unasked, and a press would insert it.
    combo4_->setCurrentIndex(-1);
}

std::optional<QStringList> ScriptPanel::piecesFor(int index)
{
    // Both the type and the button must fit, so a type may have an entry for one button and none
    // for the other.
    const ScriptEntry *entry = ScriptLibrary::match(combo4_->currentText(), index);
    if (!entry)
        return std::nullopt;
    switch (entry->need) {
    case ScriptNeed::Nothing:
        return ScriptLibrary::pieces(*entry);
    case ScriptNeed::SnowPicture:
        if (!placeSnowPicture())
            return std::nullopt;
        return ScriptLibrary::pieces(*entry);
    case ScriptNeed::MenuColumn: {
        std::optional<QStringList> column = ScriptLibrary::pieces(*entry, menu);
        // The number moves on only when pieces came back: a press at 2 builds column 2 and leaves
        // 3, while a refused one leaves 2.
        if (column)
            ++menu;
        return column;
    }
    }
    return std::nullopt;
}

// Runs before the script's pieces are made, so a copy that fails leaves the text without a script
// whose picture is not there.
bool ScriptPanel::placeSnowPicture()
{
    const QString &pathik = host_.document()->Pathik();
    // An empty path is taken as a page not yet saved: there is no place to copy to, so the user is
    // asked to save first.
    if (pathik.isEmpty()) {
        warn(panel_->window(), u"Сохраните страничку!"_s);
        return false;
    }
    // An empty result means success; other text is the reason, shown below the message.
    const QString error = SnowPicture::copyNextTo(host_.programPath(), pathik);
    if (!error.isEmpty()) {
        warn(panel_->window(), u"Не удалось скопировать картинку снежинки к страничке, скрипт не вставлен.\n"_s
                         + error);
        return false;
    }
    return true;
}
