#include "history/UndoHistory.h"
#include "storage/Draft.h"
#include "storage/DraftStore.h"
#include "storage/DraftWriter.h"
#include "storage/StateFolders.h"
#include "support/FileHelpers.h"
#include "support/PassThroughCalls.h"
#include "support/StderrLines.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>

Q_DECLARE_METATYPE(Draft)

namespace {

// A draft with something in every field.
Draft Full() {
    Draft d;
    d.loadedFile = QStringLiteral("サンプル.dat");
    d.loadedTitle = QStringLiteral("◆ひょうたん");
    Description& s = d.description;
    s.Title = QStringLiteral("ひょうたん 😀 髙橋");
    s.GazouFile[0] = QStringLiteral("/home/seller/写真/ひょうたん.jpg");
    s.GazouFile[2] = QStringLiteral("/tmp/a b\\c\"d.png");
    s.OnePoint = QStringLiteral("送料無料！");
    s.WakuHaba = QStringLiteral("太");
    s.WakuColor = 0x00FF00;
    s.WakuBackColor = ColorValue(0x8000000F); // the system's button face
    for (Row r : Row::all()) {
        ItemRow& row = s.item(r);
        row.Koumoku = QStringLiteral("項目%1").arg(r.number());
        row.Naiyou = QStringLiteral("一行目\r\n\t字下げ\r\n三行目 %1").arg(r.number());
        row.KoumokuColor = ColorValue(0x80000000 + r.number());
        row.NaiyouColor = r.number() * 0x010101;
    }
    return d;
}

QByteArray WithPayload(const QByteArray& encoded, const std::function<void(QJsonObject&)>& edit) {
    QList<QByteArray> lines = encoded.split('\n');
    QJsonObject o = QJsonDocument::fromJson(lines[2]).object();
    edit(o);
    const QByteArray payload = QJsonDocument(o).toJson(QJsonDocument::Compact);
    return lines[0] + '\n' + QCryptographicHash::hash(payload, QCryptographicHash::Sha256).toHex() +
           '\n' + payload + '\n';
}

// The flush of one file waits until the test lets it go on: a disk as slow
// as the test wants, to see who waits for it.
class HeldFlush final : public PassThroughCalls {
public:
    bool flush(Handle h, QString& why) override {
        holding_ = true;
        gate_.tryAcquire(1, 60000);
        holding_ = false;
        return real().flush(h, why);
    }
    bool holding() const { return holding_; }
    void release() { gate_.release(1000); }
    ~HeldFlush() override { release(); }

private:
    QSemaphore gate_;
    std::atomic<bool> holding_{false};
};

} // namespace

class tst_DraftStore : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    QString data, state;

    DraftStore store(const QString& dataPath = {}) const {
        return DraftStore(state, dataPath.isEmpty() ? data : dataPath);
    }

private Q_SLOTS:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        data = dir->filePath(QStringLiteral("Data"));
        state = dir->filePath(QStringLiteral("state/koropotto"));
        QVERIFY(QDir().mkpath(data));
    }

    void everyFieldComesBack_data() {
        QTest::addColumn<Draft>("draft");
        QTest::newRow("every field") << Full();
        QTest::newRow("a fresh description") << Draft{};
        Draft breaks = Full();
        breaks.description.item(3).Naiyou = QStringLiteral("\r\n\r\n前後に改行\r\n\r\n");
        breaks.description.item(4).Naiyou = QStringLiteral("LFだけ\nCRだけ\r終わり");
        breaks.description.Title = QStringLiteral("\tタブ\t");
        QTest::newRow("line breaks and TABs") << breaks;
        Draft odd = Full();
        odd.description.WakuHaba = QStringLiteral("知らない幅");
        odd.description.OnePoint = QString(QChar(0)) + QStringLiteral("NUL と \\u0000 と \"");
        odd.description.item(9).Koumoku = QStringLiteral("🍶🏯𠮷野家");
        odd.loadedTitle = QStringLiteral("[角括弧]=等号");
        QTest::newRow("odd texts") << odd;
        Draft colours = Full();
        colours.description.WakuColor = std::numeric_limits<ColorValue>::min();
        colours.description.WakuBackColor = std::numeric_limits<ColorValue>::max();
        colours.description.item(1).KoumokuColor = -1;
        QTest::newRow("colours at the ends of the range") << colours;
        Draft big = Full();
        for (Row r : Row::all())
            big.description.item(r).Naiyou = QStringLiteral("長い内容の行。\r\n").repeated(222);
        QTest::newRow("9 rows of 2,000 characters") << big;
    }
    void everyFieldComesBack() {
        QFETCH(Draft, draft);
        QString why;
        const std::optional<Draft> decoded = DecodeDraft(EncodeDraft(draft), &why);
        QVERIFY2(decoded, qPrintable(why));
        QVERIFY(*decoded == draft);

        // Through the file, which marks the draft as the data folder's.
        QVERIFY(store().Keep(draft));
        std::optional<Draft> read = store().Read();
        QVERIFY(read);
        QCOMPARE(read->dataFolder, QFileInfo(data).canonicalFilePath());
        read->dataFolder.clear();
        QVERIFY(*read == draft);
        // UTF-8 text, its names readable in a text editor.
        const QByteArray raw = ReadAll(store().Path());
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)QString(utf8(raw));
        QVERIFY(!utf8.hasError());
        QVERIFY(raw.contains(draft.loadedTitle.toUtf8()));
    }

    // Cut short anywhere, or any one byte changed: refused whole.
    void everyDamageIsRefused() {
        const QByteArray good = EncodeDraft(Full());
        QString why;
        for (qsizetype n = 0; n < good.size(); ++n)
            QVERIFY2(!DecodeDraft(good.left(n), &why), qPrintable(QString::number(n)));
        for (qsizetype i = 0; i < good.size(); ++i) {
            QByteArray bad = good;
            bad[i] = char(bad[i] ^ 0x01);
            QVERIFY2(!DecodeDraft(bad, &why), qPrintable(QString::number(i)));
        }
        QVERIFY(DecodeDraft(good, &why));
    }

    // Damage of every kind: dropped with a line on stderr that says why and
    // where, and never offered, not even in part.
    void aDamagedDraftIsDropped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = EncodeDraft(Full());
        QTest::newRow("empty") << QByteArray() << "下書きのファイルではありません";
        QTest::newRow("truncated") << good.left(good.size() / 2) << "途中で切れています";
        QTest::newRow("without its last line break") << good.chopped(1) << "途中で切れています";
        QByteArray later = good;
        later.replace("koropotto-draft 1", "koropotto-draft 2");
        QTest::newRow("wrong version") << later << "この版では読めない形式です（版 2）";
        QTest::newRow("garbage") << QByteArray(300, '\xA5') << "下書きのファイルではありません";
        QByteArray flipped = good;
        flipped[flipped.size() - 20] = 'Z';
        QTest::newRow("a byte changed") << flipped << "チェックサムが合いません";
        QTest::newRow("a field missing")
            << WithPayload(good, [](QJsonObject& o) { o.remove(QStringLiteral("onePoint")); })
            << "項目 onePoint がありません";
        QTest::newRow("a field too many")
            << WithPayload(good, [](QJsonObject& o) { o.insert(QStringLiteral("extra"), 1); })
            << "知らない項目 extra があります";
        QTest::newRow("a text that is a number")
            << WithPayload(good, [](QJsonObject& o) { o.insert(QStringLiteral("title"), 5); })
            << "title が文字列ではありません";
        QTest::newRow("a colour that is no colour") << WithPayload(good, [](QJsonObject& o) {
            o.insert(QStringLiteral("frameColor"), 1.5);
        }) << "frameColor が色の値ではありません";
        QTest::newRow("eight rows") << WithPayload(good, [](QJsonObject& o) {
            QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
            rows.removeLast();
            o.insert(QStringLiteral("rows"), rows);
        }) << "rows が9個の並びではありません";
        QTest::newRow("a row without its colour") << WithPayload(good, [](QJsonObject& o) {
            QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
            QJsonObject row = rows[4].toObject();
            row.remove(QStringLiteral("nameColor"));
            rows[4] = row;
            o.insert(QStringLiteral("rows"), rows);
        }) << "rows[4]: 項目 nameColor がありません";
        QTest::newRow("another data folder") << WithPayload(good, [](QJsonObject& o) {
            o.insert(QStringLiteral("dataFolder"), "/elsewhere/Data");
        }) << "別のデータフォルダ /elsewhere/Data のものです";
    }
    void aDamagedDraftIsDropped() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(store().Keep(Full())); // makes the folder; the bytes go over it
        WriteAll(store().Path(), bytes);
        StderrLines err;
        QVERIFY(!store().Read());
        QCOMPARE(StderrLines::heard().size(), 1);
        const QString line = StderrLines::heard().first();
        QVERIFY2(line.startsWith(QStringLiteral("koropotto: 編集内容の下書きを読めなかった為（") +
                                 reason + QStringLiteral("）、取り除きました: ")),
                 qPrintable(line));
        QVERIFY2(line.endsWith(store().Path()), qPrintable(line));
        QVERIFY(!QFile::exists(store().Path()));
        QVERIFY(!store().Read()); // and quietly none after that
        QCOMPARE(StderrLines::heard().size(), 1);
    }

    // One data folder's draft is never another's, even copied across.
    void eachDataFolderHasItsOwn() {
        const QString other = dir->filePath(QStringLiteral("Other"));
        QVERIFY(QDir().mkpath(other));
        Draft mine = Full();
        Draft theirs = Full();
        theirs.description.Title = QStringLiteral("別のフォルダの編集");
        QVERIFY(store().Keep(mine));
        QVERIFY(store(other).Keep(theirs));
        QVERIFY(store().Path() != store(other).Path());
        QCOMPARE(store().Read()->description.Title, mine.description.Title);
        QCOMPARE(store(other).Read()->description.Title, theirs.description.Title);

        QVERIFY(QFile::remove(store().Path()));
        QVERIFY(QFile::copy(store(other).Path(), store().Path()));
        StderrLines err;
        QVERIFY(!store().Read());
        QVERIFY(StderrLines::heard().value(0).contains(QStringLiteral("別のデータフォルダ")));
        QCOMPARE(store(other).Read()->description.Title, theirs.description.Title);
    }

    // The rule that names the data folder's own folder in the state folder
    // is the history's: the draft sits beside the history's steps.
    void theDraftSitsBesideTheHistory() {
        const UndoHistory history(state, data);
        QCOMPARE(StateFolderOf(state, QStringLiteral("history"), data), history.folder());
        QCOMPARE(QFileInfo(store().Path()).dir().path(),
                 StateFolderOf(state, QStringLiteral("drafts"), data));
        // Two names of one folder share it.
        const QString link = dir->filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(data, link));
        QCOMPARE(store(link).Path(), store().Path());
        // Private to the user, as the state folder's folders are.
        QVERIFY(store().Keep(Full()));
        QCOMPARE(QFileInfo(QFileInfo(store().Path()).path()).permissions() & 0x0077,
                 QFileDevice::Permissions());
    }

    void neverInsideTheDataFolder() {
        const DraftStore inside(data + QStringLiteral("/state"), data);
        QVERIFY(!inside.enabled());
        QVERIFY(!inside.Keep(Full()));
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        const DraftStore none(QString(), data);
        QVERIFY(!none.enabled());
        QVERIFY(!none.Read());
    }

    // The writer carries out the newest request, in order, and never makes
    // the caller wait for the disk.
    void theNewestRequestCounts() {
        Draft a = Full(), b = Full(), c = Full();
        a.description.Title = QStringLiteral("a");
        b.description.Title = QStringLiteral("b");
        c.description.Title = QStringLiteral("c");
        {
            HeldFlush slow;
            DraftWriter w(store());
            const auto letGo = qScopeGuard([&] { slow.release(); });
            w.Keep(a);
            QTRY_VERIFY(slow.holding()); // a is on its way to the disk
            w.Keep(b);                   // returned at once
            w.Discard();
            w.Keep(c);
            QVERIFY(slow.holding());
            slow.release();
            w.Wait();
        }
        QCOMPARE(store().Read()->description.Title, QStringLiteral("c"));
        {
            HeldFlush slow;
            DraftWriter w(store());
            const auto letGo = qScopeGuard([&] { slow.release(); });
            w.Keep(a);
            QTRY_VERIFY(slow.holding());
            w.Discard(); // after the write that is under way, never before it
            slow.release();
            w.Wait();
        }
        QVERIFY(!QFile::exists(store().Path()));
        {
            DraftWriter w(store());
            w.Keep(b);
        } // the writer's end carries out what was asked
        QCOMPARE(store().Read()->description.Title, QStringLiteral("b"));
    }

    void aFailedWriteIsSaidOnce() {
        QVERIFY(QDir().mkpath(QFileInfo(store().Path()).path()));
        QVERIFY(QDir().mkpath(store().Path())); // a folder where the file goes
        StderrLines err;
        {
            DraftWriter w(store());
            for (int i = 0; i < 3; ++i) {
                w.Keep(Full());
                w.Wait();
            }
        }
        QCOMPARE(StderrLines::heard().size(), 1);
        QVERIFY2(StderrLines::heard().first().startsWith(
                     QStringLiteral("koropotto: 編集内容の下書きを保存できませんでした: ")),
                 qPrintable(StderrLines::heard().first()));
    }
};

QTEST_GUILESS_MAIN(tst_DraftStore)
#include "tst_DraftStore.moc"
