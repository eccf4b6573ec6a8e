#pragma once

#include <QString>

// What the build carries: title, version numbers and the name-block texts.
struct BuildInfo {
    QString Title;
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    QString CompanyName;
    QString Trademark;
    QString Copyright;
    // The port's own release, as the package names it ("1.1.0+port1"): the
    // numbers above with the port's count.
    QString Release;
};

const BuildInfo& ThisBuild();

// "Ver " and the three numbers in plain decimal.
QString MakeAppVersion(int major, int minor, int revision);

// The version history shown in the about box: ten lines joined by CR LF.
QString MakeHistoryText();

// The three lines of the version window's name block.
QString MakeNameBlock(const BuildInfo& build);

// The data folder beside the program: the folder, a separator unless it ends
// in one already (a root), and "Data".
QString MakeDataPath(const QString& programFolder, QChar separator = u'/');
