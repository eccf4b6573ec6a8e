#pragma once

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
inline const QString MasterFileName = QStringLiteral("Koumoku.mst");

// Writes the master file and the sample file into dataPath; stops at the first
// failure and reports it.
StoreResult WriteFirstRunData(const QString& dataPath);
