// Creates a data folder as the first start does, once. Driven by
// tst_FirstRunData, which kills it part way.
#include "storage/FirstRunData.h"

#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const QString dataPath = QString::fromLocal8Bit(argv[1]);
    std::puts("ready");
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    const bool ok = CreateDataFolder(dataPath).ok();
    std::printf("%lld\n", t.nsecsElapsed() / 1000); // microseconds it took
    return ok ? 0 : 1;
}
