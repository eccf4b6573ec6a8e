#include "shared/ColorFromText.h"

#include <QtTest>

class tst_ColorFromText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("defaultColor");
        QTest::addColumn<int>("expected");
        QTest::newRow("blue") << "16711680" << 255 << 0xFF0000;
        QTest::newRow("button face") << "-2147483633" << 0 << int(0x8000000F);
        QTest::newRow("zero is black, not the default") << "0" << 0xFF0000 << 0;
        QTest::newRow("blanks and plus") << " +255 " << 0 << 255;
        QTest::newRow("fraction down") << "10.4" << 0 << 10;
        QTest::newRow("fraction up") << "10.6" << 0 << 11;
        QTest::newRow("half to even, down") << "10.5" << 0 << 10;
        QTest::newRow("half to even, up") << "11.5" << 0 << 12;
        QTest::newRow("just above half") << "10.5001" << 0 << 11;
        QTest::newRow("negative half") << "-2.5" << 7 << -2;
        QTest::newRow("int32 max") << "2147483647" << 7 << 2147483647;
        QTest::newRow("above int32") << "2147483648" << 7 << 7;
        QTest::newRow("below int32") << "-2147483649" << 7 << 7;
        QTest::newRow("many digits") << "99999999999999999999999" << 7 << 7;
        QTest::newRow("palette 紺") << "紺" << 0 << 0x800000;
        QTest::newRow("palette 紫") << "紫" << 0 << 524416;
        QTest::newRow("palette 緑 is pure green") << "緑" << 0 << 0x00FF00;
        QTest::newRow("name with blank") << "紺 " << 5 << 5;
        QTest::newRow("latin name") << "red" << 5 << 5;
        QTest::newRow("empty") << "" << 0xFFFFFF << 0xFFFFFF;
        QTest::newRow("sign alone") << "-" << 5 << 5;
        QTest::newRow("dot alone") << "." << 5 << 5;
        QTest::newRow("digits then letters") << "12ab" << 5 << 5;
        QTest::newRow("full-width digits") << "２５５" << 5 << 5;
    }
    void decodes() {
        QFETCH(QString, text);
        QFETCH(int, defaultColor);
        QFETCH(int, expected);
        QCOMPARE(ColorFromText(text, defaultColor), expected);
    }

    void tablesHoldTheirEntries() {
        QCOMPARE(ColorTable()[10].Name, QStringLiteral("紫"));
        QCOMPARE(ColorTable()[10].Color, 524416);
        QCOMPARE(WakuHabaTable()[2].Name, QStringLiteral("中"));
        QCOMPARE(WakuHabaTable()[2].Width, QStringLiteral("3"));
        QCOMPARE(WakuHabaIndex(QStringLiteral("太")), 3);
        QCOMPARE(WakuHabaIndex(QStringLiteral("極太")), -1);
    }

    void storedFormIsPlainDecimal() {
        QCOMPARE(ColorToText(ButtonFaceColor), QStringLiteral("-2147483633"));
        QCOMPARE(ColorToText(0xFF0000), QStringLiteral("16711680"));
    }
};

QTEST_GUILESS_MAIN(tst_ColorFromText)
#include "tst_ColorFromText.moc"
