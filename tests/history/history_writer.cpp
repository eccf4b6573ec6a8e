// One copy of the program recording changes of its own file in a shared
// history, as fast as it can: tst_UndoHistory runs several at once.
#include "history/UndoHistory.h"
#include "storage/ProfileStore.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 5)
        return 2;
    const QString& state = a[1];
    const QString& data = a[2];
    const QString& file = a[3];
    const int rounds = a[4].toInt();
    for (int n = 1; n <= rounds; ++n) {
        // A copy as it starts, each time: nothing is cached between steps.
        UndoHistory h(state, data);
        const RegularFileRead before = ReadRegularFile(data + u'/' + file);
        if (!PutIniValue(data + u'/' + file, QStringLiteral("s"), QStringLiteral("n"),
                         QString::number(n)))
            return 1;
        if (!h.Record(ChangeKind::Overwrite, QString::number(n), file, before))
            return 1;
    }
    return 0;
}
