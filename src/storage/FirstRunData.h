#pragma once

#include "shared/AppContext.h"
#include "storage/ProfileStore.h"

// What a new data folder receives: eight item names and a sample file with
// three descriptions, keys in a fixed order.
struct FirstRunSection {
    QString Title;
    QList<IniPair> Pairs;
};

QList<IniPair> FirstRunMasterPairs();
QList<FirstRunSection> FirstRunSampleSections();
inline const QString SampleFileName = QStringLiteral("サンプル.dat");

// Writes the master file and the sample file into dataPath; stops at the first
// failure and reports it.
StoreResult WriteFirstRunData(const QString& dataPath);

// Creates the data folder with the first-run files, whole or not at all: the
// files are written into TempPathFor(dataPath) beside it, which is renamed to
// dataPath when complete. A temporary folder left by a first run that was
// killed is removed first. On failure nothing new is left beside dataPath.
StoreResult CreateDataFolder(const QString& dataPath);
