#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. Qt's own options (-platform, -style, ...)
// are taken out by the application object before the second reading.
struct CommandLine {
    enum Action { Run, Help, Version, Error };
    Action What = Run;
    QString DataFolder; // --data DIR as given; empty when not given
    QString Text;       // the help or version text, or what is wrong
};

// Reads arguments (the program name first). --help and --version win over
// anything the reading found wrong, so that they answer even before Qt has
// taken its own options out.
CommandLine ParseCommandLine(const QStringList& arguments);

// The arguments without the options that Qt's application object takes for
// itself (-platform NAME, -style NAME, -reverse, ...; also with "--"), as it
// takes them out: reading what is left tells a wrong command line before
// anything needs a display.
QStringList WithoutQtOptions(const QStringList& arguments);
