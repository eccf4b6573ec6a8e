#include "MasterFile.h"

#include "shared/Description.h"
#include "shared/TextProcs.h"

MasterSlots ReadMasterSlots(const QString& file) {
    const IniSection s = GetIniSection(file, MasterSection);
    MasterSlots slots;
    for (int n = 1; n <= MasterSlotCount; ++n)
        slots[size_t(n - 1)] = s.value(DescriptionKey::TwoDigits(n));
    return slots;
}

QStringList MasterNameList(const QString& file) {
    QStringList names;
    for (const QString& name : ReadMasterSlots(file))
        if (!name.isEmpty())
            names.append(name);
    return names;
}

StoreResult WriteMasterSlots(const QString& file, const MasterSlots& slots) {
    QList<IniPair> pairs;
    for (int n = 1; n <= MasterSlotCount; ++n) {
        const QString& name = slots[size_t(n - 1)];
        pairs.append({DescriptionKey::TwoDigits(n), IsBlank(name) ? QString() : name});
    }
    return PutIniValues(file, MasterSection, pairs);
}
