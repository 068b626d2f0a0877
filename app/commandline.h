#pragma once
// The program's command line: the files to open, and the options left for
// Qt. A name that exists as a file is a file, whatever it looks like, and
// every name after "--" is one.

#include <QStringList>

#include <vector>

class CommandLine
{
public:
    // Keeps pointers into argv, which outlives it.
    CommandLine(int argc, char **argv);

    // The program's name and Qt's options, for QApplication, which keeps
    // both; they live as long as this object.
    int &qtArgumentCount() { return qtArgumentCount_; }
    char **qtArguments() { return qtArguments_.data(); }

    const QStringList &files() const { return files_; }

private:
    std::vector<char *> qtArguments_;
    int qtArgumentCount_ = 0;
    QStringList files_;
};
