#pragma once
// The program's settings: one object for the whole application, so that a
// choice made in one window reaches the others at once. Each setting has its
// type, its default, its own changed() signal, and the key QSettings keeps it
// under. The key is its name on disk: a renamed member keeps its key, or the
// users' choices are lost.
//
// Adding a setting is one line in the table below, its type, name, key and
// default:
//     Setting<bool> closeTags{"edit/closeTags", true};
// The type is any QVariant holds and compares: bool, int, double, QString,
// QStringList, QByteArray, QVariantMap...
// Read it with value(), change it with setValue(), and let a window follow it
// with follow(context, apply), which applies the value now and on each change.

#include "core/settings/setting.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class Settings
{
public:
    static Settings &instance();

    // The "Вид" menu.
    Setting<bool> lineNumbers{"view/lineNumbers", true};
    Setting<bool> currentLine{"view/currentLine", true};
    Setting<bool> wordWrap{"view/wordWrap", true};
    Setting<bool> fixedFont{"view/fixedFont", false};
    Setting<int> zoom{"view/zoom", 0}; // points beyond the design's size
    Setting<bool> spelling{"view/spelling", false};
    Setting<bool> markupWhileTyping{"view/markupWhileTyping", true};
    Setting<bool> wholeMarkupColours{"view/wholeMarkupColours", false}; // «Вся разметка», else the design's tag colours
    Setting<double> sourceShare{"splitView/sourceShare", 0.5}; // of the width beside the live page
    Setting<bool> sitePanel{"view/sitePanel", false};

    // The "Правка" menu.
    Setting<bool> closeTags{"edit/closeTags", true}; // end tags written as you type

    // Files and windows.
    Setting<bool> backups{"files/backups", true};
    Setting<QStringList> recentFiles{"recentFiles", {}}; // newest first
    Setting<QVariantMap> windowPlace{"window/place", {}}; // the last main window closed, as WindowPlace keeps it
    Setting<bool> reopenWindows{"window/reopen", true}; // a start without files brings them back
    Setting<QVariantList> lastWindows{"window/last", {}}; // open at the end, as WindowSession keeps them

    // The palette: the user's own snippets, as UserSnippets keeps them.
    Setting<QVariantList> snippets{"palette/snippets", {}};

    // Printing: what the last print, preview or export chose.
    Setting<bool> printSource{"print/source", false}; // the source, else the page
    Setting<bool> printColours{"print/colours", true}; // the source in its tag colours

    // The preview: the folders whose pages the user let load from the network.
    Setting<QStringList> networkFolders{"preview/networkFolders", {}};

    // Search: the texts last used, newest first, and the folder of Find in files.
    Setting<QStringList> findTexts{"search/findTexts", {}};
    Setting<QStringList> replaceTexts{"search/replaceTexts", {}};
    Setting<QString> searchFolder{"search/folder", {}};

private:
    Settings() = default;
};
