#pragma once
// Panel 6, "JavaScript": the category and type lists of the script library
// and what its two buttons, Command6(39) and Command6(40), insert. The
// buttons join the palette's control array and share its click handler.

#include <QObject>
#include <QStringList>

#include <optional>

class EditorHost;
class Palette;
class QComboBox;
class QFrame;

class ScriptPanel : public QObject
{
    Q_OBJECT
public:
    // Fills the panel and adds its buttons to the palette.
    ScriptPanel(EditorHost &host, Palette &palette, QFrame *panel, QObject *parent);

    // The number of menu columns inserted so far, which numbers the next one;
    // never reset, not even by a new document.
    qint16 menu = 0;

private:
    // What a press of button 39 or 40 inserts for the chosen type; none
    // when nothing fits. The snow script first puts its picture next to the
    // saved document and yields none, after a message box, when it cannot; a
    // menu column takes the next column number, and past the last there is
    // none.
    std::optional<QStringList> piecesFor(int index);
    void chooseCategory();
    bool placeSnowPicture();

    EditorHost &host_;
    QFrame *panel_;
    QComboBox *combo3_ = nullptr;
    QComboBox *combo4_ = nullptr;
};
