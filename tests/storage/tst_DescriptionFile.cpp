#include "storage/DescriptionFile.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_DescriptionFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString file() { return dir.filePath(QStringLiteral("d.dat")); }

private Q_SLOTS:
    void init() { QFile::remove(file()); }

    void freshEditorSavesAll43KeysInOrder() {
        Description d;
        d.Title = QStringLiteral("t");
        QVERIFY(WriteDescription(file(), d).ok());
        // Check the decoded shape rather than every byte of every key.
        const IniSection s = GetIniSection(file(), "t");
        QCOMPARE(s.pairs.size(), 43);
        QStringList keys;
        for (const IniPair& p : s.pairs)
            keys.append(p.first);
        QCOMPARE(keys.mid(0, 11),
                 (QStringList{"画像00", "画像01", "画像02", "ワンポイント", "枠幅", "枠色", "背景色",
                              "項目色01", "内容色01", "項目01", "内容01"}));
        QCOMPARE(keys.last(), QStringLiteral("内容09"));
        int colours = 0;
        for (const IniPair& p : s.pairs) {
            if (p.first.contains(u'色')) {
                QCOMPARE(p.second, QStringLiteral("-2147483633"));
                ++colours;
            } else if (p.first == QStringLiteral("枠幅")) {
                QCOMPARE(p.second, QStringLiteral("細"));
            } else {
                QCOMPARE(p.second, QString());
            }
        }
        QCOMPARE(colours, 20);
    }

    void roundTripKeepsEveryField() {
        Description d;
        d.Title = QStringLiteral(" 先頭に空白");
        d.GazouFile = {QStringLiteral("/p/a.jpg"), QString(), QStringLiteral("/p/ｃ.gif")};
        d.OnePoint = QStringLiteral("送料無料");
        d.WakuHaba = QStringLiteral("太");
        d.WakuColor = 0xFF0000;
        d.WakuBackColor = 0;
        d.item(1) = {QStringLiteral("●商品名"), QStringLiteral("A\r\nB\r\nC"), 255, 0x800000};
        d.item(9) = {QString(), QStringLiteral("\r\n末尾\r\n"), 0x080080, ButtonFaceColor};
        QVERIFY(WriteDescription(file(), d).ok());
        QCOMPARE(GetIniValue(file(), d.Title, "内容01", {}), QStringLiteral("A\tB\tC"));
        const Description back = ReadDescription(file(), d.Title);
        QCOMPARE(back.GazouFile, d.GazouFile);
        QCOMPARE(back.OnePoint, d.OnePoint);
        QCOMPARE(back.WakuHaba, d.WakuHaba);
        QCOMPARE(back.WakuColor, d.WakuColor);
        QCOMPARE(back.WakuBackColor, d.WakuBackColor);
        for (int r = 1; r <= 9; ++r) {
            QCOMPARE(back.item(r).Koumoku, d.item(r).Koumoku);
            QCOMPARE(back.item(r).Naiyou, d.item(r).Naiyou);
            QCOMPARE(back.item(r).KoumokuColor, d.item(r).KoumokuColor);
            QCOMPARE(back.item(r).NaiyouColor, d.item(r).NaiyouColor);
        }
    }

    void missingKeysGiveDefaults() {
        // Only some keys, as a hand-made or sample file has them.
        QVERIFY(PutIniValues(file(), "s", {{"内容01", "A\tB"}, {"ワンポイント", ""}}));
        const Description d = ReadDescription(file(), "s");
        QCOMPARE(d.WakuHaba, QStringLiteral("細"));
        QCOMPARE(d.WakuColor, 0xFF0000);
        QCOMPARE(d.WakuBackColor, 0xFFFFFF);
        QCOMPARE(d.item(5).KoumokuColor, 0x0000FF);
        QCOMPARE(d.item(5).NaiyouColor, 0);
        QCOMPARE(d.item(1).Naiyou, QStringLiteral("A\r\nB"));
        const Description gone = ReadDescription(dir.filePath("missing.dat"), "s");
        QCOMPARE(gone.WakuColor, 0xFF0000);
        QCOMPARE(gone.item(1).Naiyou, QString());
    }

    void storedColourTexts_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("colour");
        QTest::newRow("number") << "255" << 0x0000FF;
        QTest::newRow("palette name") << "紺" << 0x800000;
        QTest::newRow("latin name") << "red" << 0x0000FF; // the name-colour default
        QTest::newRow("empty") << "" << 0x0000FF;
        QTest::newRow("button face") << "-2147483633" << int(0x8000000F);
    }
    void storedColourTexts() {
        QFETCH(QString, stored);
        QFETCH(int, colour);
        QVERIFY(PutIniValue(file(), "s", QStringLiteral("項目色04"), stored));
        QCOMPARE(ReadDescription(file(), "s").item(4).KoumokuColor, colour);
    }

    void saveOverExistingTitleReplacesInPlace() {
        QVERIFY(PutIniValues(file(), "s", {{"手書き", "残す"}, {"枠幅", "中"}}));
        QVERIFY(PutIniValue(file(), "after", "k", "v"));
        Description d;
        d.Title = "s";
        d.item(2).Koumoku = "first";
        QVERIFY(WriteDescription(file(), d).ok());
        d.item(2).Koumoku = "second";
        d.WakuHaba = "無";
        QVERIFY(WriteDescription(file(), d).ok());
        QStringList names;
        QCOMPARE(GetSectionNames(names, file()), 2);
        QCOMPARE(names, (QStringList{"s", "after"}));
        const IniSection s = GetIniSection(file(), "s");
        QCOMPARE(s.pairs.size(), 44);
        QCOMPARE(s.pairs.at(0), IniPair("手書き", "残す"));
        QCOMPARE(s.pairs.at(1), IniPair("枠幅", "無")); // kept its place
        QCOMPARE(s.value("項目02"), QStringLiteral("second"));
    }

    void unrepresentableFieldIsNamed() {
        Description d;
        d.Title = "s";
        d.item(3).Naiyou = QStringLiteral("ok\r\n😀");
        const DescriptionSaveResult r = WriteDescription(file(), d);
        QVERIFY(!r.ok());
        QCOMPARE(r.store.status, StoreResult::Status::Unrepresentable);
        QCOMPARE(r.failedKey, QStringLiteral("内容03"));
        QCOMPARE(r.store.badChar, QStringLiteral("😀"));
        QVERIFY(!QFile::exists(file()));
    }
};

QTEST_GUILESS_MAIN(tst_DescriptionFile)
#include "tst_DescriptionFile.moc"
