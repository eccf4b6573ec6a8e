#pragma once

#include "shared/AppContext.h"

#include <QString>

#include <functional>
#include <memory>

class QLockFile;
class frmMain;

// What start-up leaves behind: the main window shown (or nothing, when the
// program must end at once) and the single-instance lock it holds.
struct StartedProgram {
    AppContext context;
    std::unique_ptr<QLockFile> instanceLock;
    std::unique_ptr<frmMain> mainWindow;
    bool ok() const { return mainWindow != nullptr; }
    StartedProgram();
    StartedProgram(StartedProgram&&) noexcept;
    ~StartedProgram();
};

// Start-up for a program living in programFolder. `trace`, when given, hears
// the name of each step as it is taken.
StartedProgram Main(const QString& programFolder,
                    const std::function<void(const QString&)>& trace = {});

// Takes the lock that says a copy runs for this user and this program folder;
// when another copy holds it, warns "既に起動しています。" and returns null. A
// lock left by a copy that crashed does not count.
std::unique_ptr<QLockFile> CheckPrevInstance(const QString& programFolder);
