// One of several programs saving into one description file at once, driven
// by tst_ConcurrentSaves: after "go" on its input, each round saves a section
// of its own to keep, and saves and deletes one it does not keep. Exits 1
// when any of them failed.
#include "storage/DescriptionFile.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 4)
        return 2;
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString id = QString::fromLocal8Bit(argv[2]);
    const int rounds = std::atoi(argv[3]);
    std::puts("ready");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    int failed = 0; // each failure is told, and the saving goes on
    for (int round = 0; round < rounds; ++round) {
        Description keep;
        keep.Title = QStringLiteral("残す%1-%2").arg(id).arg(round);
        keep.OnePoint = keep.Title;
        Description drop;
        drop.Title = QStringLiteral("消す%1").arg(id);
        const StoreResult results[] = {WriteDescription(file, keep).store,
                                       WriteDescription(file, drop).store,
                                       DeleteSection(file, drop.Title)};
        for (const StoreResult& r : results)
            if (!r) {
                std::fprintf(stderr, "%s\n", qPrintable(r.message));
                ++failed;
            }
    }
    return failed == 0 ? 0 : 1;
}
