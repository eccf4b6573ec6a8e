#include "CommandLine.h"

#include "shared/VersionInfo.h"

#include <QCommandLineParser>
#include <QFileInfo>

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-platform offscreen" is one of Qt's options, never seven short ones.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("ころぽっと: item descriptions for ヤフオク listings.\n"
                       "Qt's own options (-platform, -style, ...) are accepted too."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption data(
        QStringLiteral("data"),
        QStringLiteral("Keep the data in DIR (created with the sample data when missing)."),
        QStringLiteral("DIR"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(data);

    CommandLine result;
    const bool ok = parser.parse(arguments);
    const BuildInfo& build = ThisBuild();
    if (parser.isSet(version)) {
        result.What = CommandLine::Version;
        // The release a bug report needs, as the package names it.
        result.Text = QStringLiteral("%1 %2\n").arg(build.Title, build.Release);
        return result;
    }
    if (parser.isSet(help)) {
        result.What = CommandLine::Help;
        const QString name =
            arguments.isEmpty() ? QStringLiteral("koropotto") : QFileInfo(arguments[0]).fileName();
        // Qt names the program by its full path, or not at all before the
        // application object exists.
        const QString text = parser.helpText();
        result.Text =
            QStringLiteral("Usage: %1 [options]").arg(name) + text.mid(text.indexOf(u'\n'));
        return result;
    }
    if (!ok) {
        result.What = CommandLine::Error;
        result.Text = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        result.What = CommandLine::Error;
        result.Text = QStringLiteral("Unexpected argument: ") + parser.positionalArguments()[0];
    } else if (parser.isSet(data) && parser.value(data).isEmpty()) {
        result.What = CommandLine::Error;
        result.Text = QStringLiteral("--data needs a folder.");
    } else {
        result.DataFolder = parser.value(data);
    }
    return result;
}
