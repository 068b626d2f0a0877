#pragma once
// Plain text on a clipboard, with word of whether the clipboard took it.

#include <QString>

class TextClipboard
{
public:
    virtual ~TextClipboard() = default;
    // Whether the text is now on the clipboard.
    virtual bool putText(const QString &text) = 0;
    // The plain text held; empty when there is none or it cannot be read.
    virtual QString text() const = 0;
};

// The system clipboard.
class SystemClipboard : public TextClipboard
{
public:
    bool putText(const QString &text) override;
    QString text() const override;
};
