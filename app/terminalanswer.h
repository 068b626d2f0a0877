#pragma once
// What the program answers on the terminal without opening a window: its
// help and its version, asked for by -h/--help or -v/--version.

#include <QString>
#include <QStringList>

#include <optional>

// The answer the arguments (the program's own name left out) ask for; none
// when they ask for the editor. An argument that names an existing file is
// that file, not an option, and so is every argument after "--".
std::optional<QString> terminalAnswer(const QStringList &arguments);

// Writes the answer the program's command line asks for, if any, to the
// standard output; true when it did.
bool answeredOnTerminal(int argc, char *argv[]);
