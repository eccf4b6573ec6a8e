#include "storage/FirstRunData.h"
#include "shared/VersionInfo.h"
#include "storage/DescriptionFile.h"
#include "storage/MasterFile.h"
#include "support/FileHelpers.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_FirstRunData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filesMatchTheWindowsBytes() {
        QTemporaryDir dir;
        QVERIFY(WriteFirstRunData(dir.path()));
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("Koumoku.mst"))),
                 ReadAll(QStringLiteral(KOROPOTTO_FIXTURES "/first-run/Koumoku.mst")));
        QCOMPARE(ReadAll(dir.filePath(QStringLiteral("サンプル.dat"))),
                 ReadAll(QStringLiteral(KOROPOTTO_FIXTURES "/first-run/sample.dat")));
    }

    void sampleReadsBackAsDescribed() {
        QTemporaryDir dir;
        QVERIFY(WriteFirstRunData(dir.path()));
        const QString sample = dir.filePath(QStringLiteral("サンプル.dat"));
        QStringList titles;
        QCOMPARE(GetSectionNames(titles, sample), 3);
        QCOMPARE(titles, (QStringList{"!操作方法を簡単にご説明します", "◆どんぐり５個セット（送料無料）",
                                      "◆ひょうたん"}));
        const Description help = ReadDescription(sample, titles[0]);
        QCOMPARE(help.item(2).Naiyou.count(QStringLiteral("\r\n")), 5);
        QCOMPARE(help.WakuColor, 0x800000);
        const Description donguri = ReadDescription(sample, titles[1]);
        QVERIFY(!donguri.item(6).Koumoku.isEmpty());
        QVERIFY(donguri.item(7).Koumoku.isEmpty());
        QCOMPARE(donguri.item(1).KoumokuColor, 0x080080);
        QCOMPARE(donguri.WakuBackColor, 0xFF00FF);
        const Description hyoutan = ReadDescription(sample, titles[2]);
        QCOMPARE(hyoutan.item(1).Naiyou, QStringLiteral("◆ひょうたん\r\n販売元：株式会社うりぼう"));
        QCOMPARE(hyoutan.WakuHaba, QStringLiteral("太"));
        QCOMPARE(MasterNameList(dir.filePath(QStringLiteral("Koumoku.mst"))).size(), 8);
    }

    void versionTexts() {
        QCOMPARE(MakeAppVersion(1, 1, 0), QStringLiteral("Ver 1.1.0"));
        QCOMPARE(MakeAppVersion(2, 10, 3), QStringLiteral("Ver 2.10.3"));
        const QString history = MakeHistoryText();
        QCOMPARE(history.count(QStringLiteral("\r\n")), 9);
        QCOMPARE(history.split(QStringLiteral("\r\n")).at(1), QString());
        QVERIFY(history.endsWith(QStringLiteral("　　　・内容の前にワンポイント追加")));
    }

    void dataPath_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<QString>("dataPath");
        QTest::newRow("windows folder") << "C:\\Tools\\Shop" << QChar(u'\\') << "C:\\Tools\\Shop\\Data";
        QTest::newRow("windows root") << "C:\\" << QChar(u'\\') << "C:\\Data";
        QTest::newRow("folder") << "/opt/shop" << QChar(u'/') << "/opt/shop/Data";
        QTest::newRow("root") << "/" << QChar(u'/') << "/Data";
    }
    void dataPath() {
        QFETCH(QString, folder);
        QFETCH(QChar, sep);
        QFETCH(QString, dataPath);
        QCOMPARE(MakeDataPath(folder, sep), dataPath);
    }
};

QTEST_GUILESS_MAIN(tst_FirstRunData)
#include "tst_FirstRunData.moc"
