#pragma once

#include "storage/DescriptionFile.h"
#include "storage/MasterFile.h"

#include <QString>

// What the seller is told when a save is refused, and where the focus goes.
struct SaveWarning {
    QString text;
    // The key of the control that holds the bad text; empty: the title box.
    QString focusKey;
    // True when the file, not a text, is the problem: the focus goes to the
    // registration file list.
    bool fileProblem = false;
};

// The warning for a failed WriteDescription(file, d).
SaveWarning SaveWarningFor(const DescriptionSaveResult& result, const Description& d);

// What the seller is told when the item-name master is refused, and which
// name box takes the focus.
struct MasterSaveWarning {
    QString text;
    NameSlot focus = NameSlot::first;
};

// The warning for a failed WriteMasterSlots(file, slots).
MasterSaveWarning MasterSaveWarningFor(const StoreResult& result, const MasterSlots& slots);

// A warning about a failed write with the system's reason after it, on a line
// of its own in full-width brackets; the warning alone when there is none.
QString WithSystemReason(const QString& warning, const QString& reason);
