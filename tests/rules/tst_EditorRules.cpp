// Rules of the editor that need no window: length limits and the warnings of
// a refused save.
#include "rules/EditorLimits.h"
#include "rules/FileNames.h"
#include "rules/SaveWarnings.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_EditorRules : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private Q_SLOTS:
    void newFileName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("name");
        using O = NewFileName::Outcome;
        QTest::newRow("plain") << "出品" << int(O::Create) << "出品.dat";
        QTest::newRow("spaces kept") << " a b " << int(O::Create) << " a b .dat";
        QTest::newRow("extension typed") << "x.dat" << int(O::Create) << "x.dat.dat";
        QTest::newRow("empty") << "" << int(O::Cancelled) << "";
        QTest::newRow("blanks only") << " 　 " << int(O::Cancelled) << "";
        QTest::newRow("forbidden") << "a/b" << int(O::Refused) << "";
        QTest::newRow("quote") << "a\"b" << int(O::Refused) << "";
        QTest::newRow("exists") << "サンプル" << int(O::Exists) << "サンプル.dat";
        QTest::newRow("exists in another case") << "SAMPLE" << int(O::Exists) << "SAMPLE.dat";
        QTest::newRow("a folder of that name") << "old" << int(O::Exists) << "old.dat";
    }
    void newFileName() {
        QFETCH(QString, typed);
        QFETCH(int, outcome);
        QFETCH(QString, name);
        const QStringList existing{"サンプル.dat", "sample.DAT", "Koumoku.mst", "old.dat"};
        const NewFileName n = CheckNewFileName(typed, existing);
        QCOMPARE(int(n.outcome), outcome);
        QCOMPARE(n.name, name);
    }

    void longestLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("longest");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("one line") << QStringLiteral("あいう") << 3;
        QTest::newRow("CR LF") << QStringLiteral("ab\r\nabcd\r\nc") << 4;
        QTest::newRow("LF alone") << QStringLiteral("abcde\nab") << 5;
        QTest::newRow("CR alone") << QStringLiteral("a\rabc") << 3;
        QTest::newRow("breaks only") << QStringLiteral("\r\n\r\n") << 0;
        QTest::newRow("last line longest") << QStringLiteral("a\r\nabcdef") << 6;
    }
    void longestLine() {
        QFETCH(QString, text);
        QFETCH(int, longest);
        QCOMPARE(LongestLine(text), longest);
    }

    void overlongRow_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("expected");
        const int max = ContentLineMaxLength;
        QTest::newRow("at the limit") << 3 << QString(max, u'a') << 0;
        QTest::newRow("one over") << 3 << QString(max + 1, u'a') << 3;
        QTest::newRow("row 9, wide characters") << 9 << QString(max + 1, u'あ') << 9;
        QTest::newRow("long text in short lines")
            << 5 << (QString(max, u'a') + QStringLiteral("\r\n")).repeated(4) << 0;
        QTest::newRow("over after a break")
            << 1 << QStringLiteral("x\r\n") + QString(max + 1, u'b') << 1;
    }
    void overlongRow() {
        QFETCH(int, row);
        QFETCH(QString, content);
        QFETCH(int, expected);
        Description d;
        d.item(row).Naiyou = content;
        d.item(row).Koumoku = QString(100, u'n'); // names are never measured
        d.OnePoint = QString(ContentLineMaxLength * 2, u'o');
        QCOMPARE(RowWithOverlongLine(d), expected);
    }

    void overlongWarningNamesTheRow() {
        QCOMPARE(
            OverlongLineWarning(3),
            QStringLiteral("３項目の内容に32768文字を超える行がある為、読み込めませんでした。"));
        QCOMPARE(OverlongLineWarning(9).left(3), QStringLiteral("９項目"));
    }

    void titleBoxLimit_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("limit");
        QTest::newRow("empty") << 0 << 60;
        QTest::newRow("at the limit") << 60 << 60;
        QTest::newRow("loaded longer") << 63 << 63;
    }
    void titleBoxLimit() {
        QFETCH(int, length);
        QFETCH(int, limit);
        QCOMPARE(TitleMaxLength, 60);
        QCOMPARE(TitleBoxLimit(length), limit);
    }

    // Each case goes through a real WriteDescription, so that the rule sees
    // what the store really reports.
    void saveWarnings_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focusKey");
        QTest::addColumn<bool>("fileProblem");
        QTest::newRow("title with CR LF")
            << "title"
            << "題\r\n名"
            << "タイトルに改行が含まれている為、登録できませんでした。"
            << "" << false;
        QTest::newRow("title with LF") << "title"
                                       << "題\n"
                                       << "タイトルに改行が含まれている為、登録できませんでした。"
                                       << "" << false;
        QTest::newRow("item name row 7") << "koumoku7"
                                         << "●商品\r\n名"
                                         << "項目名に改行が含まれている為、登録できませんでした。"
                                         << "項目07" << false;
        QTest::newRow("item name row 1, CR")
            << "koumoku1"
            << "a\rb"
            << "項目名に改行が含まれている為、登録できませんでした。"
            << "項目01" << false;
        QTest::newRow("highlight") << "onepoint"
                                   << "a\nb"
                                   << "ワンポイントに改行が含まれている為、登録できませんでした。"
                                   << "ワンポイント" << false;
        QTest::newRow("picture path")
            << "gazou1"
            << "/tmp/a\nb.jpg"
            << "画像２のファイル名に改行が含まれている為、登録できませんでした。"
            << "画像01" << false;
        QTest::newRow("NUL in content")
            << "naiyou4" << QString(QChar(0))
            << "内容に保存できない文字が含まれている為、登録できませんでした。"
            << "内容04" << false;
        QTest::newRow("unrepresentable title")
            << "title"
            << "題😀"
            << "保存できない文字「😀」が含まれている為、登録できませんでした。"
            << "" << false;
        QTest::newRow("unrepresentable name")
            << "koumoku2"
            << "한"
            << "保存できない文字「한」が含まれている為、登録できませんでした。"
            << "項目02" << false;
        QTest::newRow("file cannot be written")
            << "nofolder"
            << ""
            << "ファイルに書き込めなかった為、登録できませんでした。"
            << "" << true;
    }
    void saveWarnings() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, focusKey);
        QFETCH(bool, fileProblem);
        Description d;
        d.Title = QStringLiteral("題");
        QString file = dir.filePath(QStringLiteral("a.dat"));
        if (field == "title")
            d.Title = value;
        else if (field.startsWith("koumoku"))
            d.item(field.right(1).toInt()).Koumoku = value;
        else if (field.startsWith("naiyou"))
            d.item(field.right(1).toInt()).Naiyou = value;
        else if (field == "onepoint")
            d.OnePoint = value;
        else if (field == "gazou1")
            d.GazouFile[1] = value;
        else if (field == "nofolder")
            file = dir.filePath(QStringLiteral("missing/a.dat"));
        const DescriptionSaveResult r = WriteDescription(file, d);
        QVERIFY(!r.ok());
        const SaveWarning w = SaveWarningFor(r, d);
        QCOMPARE(w.text, text);
        QCOMPARE(w.focusKey, focusKey);
        QCOMPARE(w.fileProblem, fileProblem);
    }
};

QTEST_GUILESS_MAIN(tst_EditorRules)
#include "tst_EditorRules.moc"
