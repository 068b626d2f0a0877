#pragma once
// Files in the tests: read and written whole, and text in a code page, as
// the fixtures and the expected bytes need them.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTest>

// Empty when the file cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the folders on the way.
inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

inline QByteArray encoded(const char *codePage, const QString &text)
{
    QStringEncoder encoder(codePage);
    return encoder.encode(text);
}

inline QByteArray windows1251(const QString &text)
{
    return encoded("windows-1251", text);
}
