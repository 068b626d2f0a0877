#pragma once
// Builds the picture wizard's snippet: a picture element or a background
// style attribute naming the file by its full path.

#include <QString>

enum class PictureInsertion {
    Object,             // <img src="...">
    RepeatedBackground, // style attribute, the picture tiled
    SingleBackground,   // style attribute, one picture in the centre
};

// The folder, one separator (none added after a root that ends with one) and the name.
QString pictureFilePath(const QString &folder, const QString &name);

// The path as a quoted CSS url() inside a double-quoted attribute: backslash,
// apostrophe and line feed escaped for CSS, double quote and ampersand as
// character references, so that any path works (blanks and all).
QString cssUrlInAttribute(const QString &path);

QString pictureSnippet(PictureInsertion kind, const QString &path);
