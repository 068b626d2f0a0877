#pragma once
// The script library's data: the categories of Combo3 with their types, the
// nine entries that buttons 39 and 40 choose from, and the pieces each inserts.

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

struct ScriptCategory {
    QString name;
    QStringList types; // in the order Combo4 shows them
};

// What an entry needs besides its text.
enum class ScriptNeed {
    Nothing,
    SnowPicture, // the picture next to the saved document
    MenuColumn,  // the column number, from Form1::menu
};

struct ScriptEntry {
    QString type; // the text of Combo4
    int index;    // 39 script, 40 object
    QString file; // resource holding the pieces
    ScriptNeed need = ScriptNeed::Nothing;
};

namespace ScriptLibrary {

inline constexpr int scriptButton = 39;
inline constexpr int objectButton = 40;

// In the order a chosen category is compared with them.
std::span<const ScriptCategory> categories();
const ScriptCategory *category(const QString &name);

// The entry for the chosen type and pressed button; none when nothing fits.
const ScriptEntry *match(const QString &type, int index);

// The texts an entry inserts, one AddText each. A menu column is numbered
// `menu` and placed at menu * 100; none when that left edge leaves the
// 16-bit range.
std::optional<QStringList> pieces(const ScriptEntry &entry, qint16 menu = 0);

} // namespace ScriptLibrary

namespace SnowPicture {

// Copies programPath + "Sneg.gif" into the document's folder as "sneg.gif",
// replacing a file of that name. Returns why it failed, empty on success.
QString copyNextTo(const QString &programPath, const QString &documentPath);

} // namespace SnowPicture
