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

// Start-up on the data folder dataPath (see ChooseDataFolder), created with
// the first-run data when missing. `trace`, when given, hears the name of each
// step as it is taken. Start-up warnings also go to stderr.
StartedProgram Main(const QString& dataPath,
                    const std::function<void(const QString&)>& trace = {});

// Takes the lock that says a copy runs for this user on this data folder;
// when another copy holds it, warns "既に起動しています。" and returns null. A
// lock left by a copy that crashed does not count.
std::unique_ptr<QLockFile> CheckPrevInstance(const QString& dataPath);
