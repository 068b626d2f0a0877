#pragma once
// An error raised by the dialog component, with its number, source, text
// and help reference.

#include <QString>

#include <exception>
#include <optional>

class DialogError : public std::exception
{
public:
    static constexpr qint32 cancelNumber = 32755;
    static constexpr qint32 invalidArgumentNumber = 5;

    // A cancelled or failed dialog while CancelError is set.
    static DialogError cancel();
    // An argument the component cannot take, such as a too long file name.
    static DialogError invalidArgument();

    qint32 Number() const { return number_; }
    QString Source() const { return source_; }
    QString Description() const { return description_; }
    QString HelpFile() const { return helpFile_; }
    qint32 HelpContext() const { return helpContext_; }

    const char *what() const noexcept override { return what_.constData(); }

private:
    DialogError(qint32 number, const QString &description, const QString &helpFile,
                qint32 helpContext);

    qint32 number_;
    QString source_;
    QString description_;
    QString helpFile_;
    qint32 helpContext_;
    QByteArray what_;
};

// What showing a dialog of the component came to: the value it gives back,
// or the error its Show method raises to the caller instead.
struct DialogOutcome {
    std::optional<quint32> value;
    std::optional<DialogError> error;

    // The value; the error, if any, thrown.
    std::optional<quint32> raised() const;
};
