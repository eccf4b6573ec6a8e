#include "os/Cp932.h"
#include "storage/ProfileStore.h"
#include "shared/TextProcs.h"
#include "support/FileHelpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

class tst_ProfileStore : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("a.dat")) { return dir.filePath(name); }

private Q_SLOTS:
    void init() { QVERIFY(dir.isValid()); QDir(dir.path()).removeRecursively(); QDir().mkpath(dir.path()); }

    void writeProducesWindowsBytes() {
        // 表 and ソ end in 0x5C, ー in 0x5B ("["), ‐ in 0x5D ("]"): trail bytes
        // that a byte-level parser would take for brackets or separators.
        const QString title = QStringLiteral("表ソー‐]");
        QVERIFY(PutIniValue(path(), title, QStringLiteral("値"), QStringLiteral("〜①ﾊﾟ A\t")));
        const QByteArray expected = "[" + Sjis("955c835c815b815d") + "]]\r\n" + Sjis("926c") +
                                    "=" + Sjis("81608740cadf") + " A\t\r\n";
        QCOMPARE(ReadAll(path()), expected);
        // The wave dash comes back as the full-width tilde, its Windows reading.
        QCOMPARE(GetIniValue(path(), title, QStringLiteral("値"), {}),
                 QStringLiteral("～①ﾊﾟ A\t"));
        QStringList names;
        QCOMPARE(GetSectionNames(names, path()), 1);
        QCOMPARE(names, QStringList{title});
    }

    void untouchedLinesStayByteForByte() {
        const QByteArray before = "; comment\r\n"
                                  "[other]\n"
                                  "x = 1\n"
                                  "\r\n"
                                  "[s]\r\n"
                                  "  k1 = old  \r\n"
                                  "bad=\xff\x80\xfd\r\n"
                                  "junk line\r"
                                  "k2=keep\r\n"
                                  "\r\n"
                                  "[tail]\r\n"
                                  "z=9";
        WriteAll(path(), before);
        QVERIFY(PutIniValue(path(), QStringLiteral("s"), QStringLiteral("k1"), QStringLiteral("new")));
        QByteArray expected = before;
        expected.replace("  k1 = old  ", "  k1 =new");
        QCOMPARE(ReadAll(path()), expected);
        QCOMPARE(GetIniValue(path(), "other", "x", "-"), QStringLiteral(" 1"));
        QCOMPARE(GetIniValue(path(), "tail", "z", "-"), QStringLiteral("9"));
    }

    void newKeyGoesAfterLastKeyOfItsSection() {
        WriteAll(path(), "[s]\r\na=1\r\nb=2\r\n\r\n; note\r\n[t]\r\nc=3\r\n");
        QVERIFY(PutIniValue(path(), "s", "n", "x"));
        QCOMPARE(ReadAll(path()), QByteArray("[s]\r\na=1\r\nb=2\r\nn=x\r\n\r\n; note\r\n[t]\r\nc=3\r\n"));
        QVERIFY(PutIniValue(path(), "t", "d", "4")); // last line of the file
        QCOMPARE(ReadAll(path()).right(15), QByteArray("[t]\r\nc=3\r\nd=4\r\n"));
    }

    void newSectionFollowsLastLine_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("missing file") << QByteArray() << QByteArray("[n]\r\nk=v\r\n");
        QTest::newRow("ends with CR LF") << QByteArray("[a]\r\nx=1\r\n") << QByteArray("[a]\r\nx=1\r\n[n]\r\nk=v\r\n");
        QTest::newRow("no final break") << QByteArray("[a]\r\nx=1") << QByteArray("[a]\r\nx=1\r\n[n]\r\nk=v\r\n");
        QTest::newRow("LF file") << QByteArray("[a]\nx=1\n") << QByteArray("[a]\nx=1\n[n]\r\nk=v\r\n");
        QTest::newRow("section without keys") << QByteArray("[n]") << QByteArray("[n]\r\nk=v\r\n");
    }
    void newSectionFollowsLastLine() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        if (!before.isEmpty())
            WriteAll(path(), before);
        QVERIFY(PutIniValue(path(), "n", "k", "v"));
        QCOMPARE(ReadAll(path()), after);
    }

    void readsAllLineEnds_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QByteArray("[s]\r\nk=v v\r\n[t]\r\nk=w\r\n");
        QTest::newRow("LF") << QByteArray("[s]\nk=v v\n[t]\nk=w\n");
        QTest::newRow("CR") << QByteArray("[s]\rk=v v\r[t]\rk=w\r");
    }
    void readsAllLineEnds() {
        QFETCH(QByteArray, bytes);
        WriteAll(path(), bytes);
        QCOMPARE(GetIniValue(path(), "s", "k", "-"), QStringLiteral("v v"));
        QCOMPARE(GetIniValue(path(), "t", "k", "-"), QStringLiteral("w"));
        QStringList names;
        QCOMPARE(GetSectionNames(names, path()), 2);
    }

    void longValuesComeBackWhole() {
        const QString ascii(600, u'x');
        const QString kanji = QString(300, QChar(0x8868)); // 表: 600 bytes
        QVERIFY(PutIniValues(path(), "s", {{"a", ascii}, {"k", kanji}}));
        QCOMPARE(GetIniValue(path(), "s", "a", {}), ascii);
        QCOMPARE(GetIniValue(path(), "s", "k", {}), kanji);
        // Far beyond the old 30000-byte list: every name is listed.
        QStringList many;
        QByteArray big;
        for (int i = 0; i < 3000; ++i) {
            many.append(QStringLiteral("タイトル番号%1").arg(i));
            big += "[" + Cp932::Encode(many.last()).bytes + "]\r\nk=v\r\n";
        }
        QVERIFY(big.size() > 60000);
        WriteAll(path("many.dat"), big);
        QStringList names;
        QCOMPARE(GetSectionNames(names, path("many.dat")), 3000);
        QCOMPARE(names, many);
    }

    void emptyValueIsNotTheDefault() {
        const QString file = path();
        QVERIFY(PutIniValue(file, "s", QStringLiteral("枠幅"), QString()));
        QCOMPARE(GetIniValue(file, "s", QStringLiteral("枠幅"), QStringLiteral("細")), QString());
        QCOMPARE(GetIniValue(file, "s", QStringLiteral("枠色"), QStringLiteral("細")), QStringLiteral("細"));
        QCOMPARE(GetIniValue(file, "none", QStringLiteral("枠幅"), QStringLiteral("細")), QStringLiteral("細"));
        const QString missing = path("missing.dat");
        QCOMPARE(GetIniValue(missing, "s", "k", "d"), QStringLiteral("d"));
        QVERIFY(!GetIniSection(missing, "s").found);
        QVERIFY(!QFile::exists(missing));
    }

    void matchingRules_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<none>" for the default
        const QByteArray f = "[Sec]\r\n  Key \t= \tvalue \"q\" \t\r\n[ lead]\r\nk=1\r\n[a]b]\r\nk=2\r\n"
                             "[Sec]\r\nKey=second\r\nKey=dup\r\n";
        QTest::newRow("blanks around key, value untouched") << f << "Sec" << "Key" << " \tvalue \"q\" \t";
        QTest::newRow("key case matters") << f << "Sec" << "key" << "<none>";
        QTest::newRow("section case matters") << f << "sec" << "Key" << "<none>";
        QTest::newRow("leading space in section") << f << " lead" << "k" << "1";
        QTest::newRow("trimmed section does not match") << f << "lead" << "k" << "<none>";
        QTest::newRow("bracket inside section") << f << "a]b" << "k" << "2";
    }
    void matchingRules() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        WriteAll(path(), bytes);
        QCOMPARE(GetIniValue(path(), section, key, "<none>"), expected);
    }

    void titlesRoundTrip_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("leading spaces") << QStringLiteral("  ◆タイトル");
        QTest::newRow("ideographic space at end") << QStringLiteral("タイトル　");
        QTest::newRow("closing bracket") << QStringLiteral("[特価] 品]");
        QTest::newRow("opening bracket first") << QStringLiteral("[[x");
        QTest::newRow("equals sign") << QStringLiteral("a=b");
    }
    void titlesRoundTrip() {
        QFETCH(QString, title);
        QVERIFY(PutIniValue(path(), "first", "k", "0"));
        QVERIFY(PutIniValue(path(), title, "k", "v"));
        QStringList names;
        QCOMPARE(GetSectionNames(names, path()), 2);
        QCOMPARE(names.at(1), title);
        QCOMPARE(GetIniValue(path(), title, "k", "-"), QStringLiteral("v"));
        QVERIFY(PutIniValue(path(), title, "k", "w")); // found again, not appended
        QCOMPARE(GetSectionNames(names, path()), 2);
    }

    void unrepresentableTextIsRefused() {
        WriteAll(path(), "[s]\r\nk=old\r\n");
        const QByteArray before = ReadAll(path());
        const StoreResult r = PutIniValues(path(), "s", {{"a", "ok"}, {"k", QStringLiteral("絵文字😀と")}});
        QCOMPARE(r.status, StoreResult::Status::Unrepresentable);
        QCOMPARE(r.badChar, QStringLiteral("😀"));
        QCOMPARE(r.pairIndex, 1);
        QCOMPARE(ReadAll(path()), before);
        const StoreResult t = PutIniValue(path("new.dat"), QStringLiteral("한국"), "k", "v");
        QCOMPARE(t.status, StoreResult::Status::Unrepresentable);
        QCOMPARE(t.badChar, QStringLiteral("한"));
        QCOMPARE(t.pairIndex, -1);
        QVERIFY(!QFile::exists(path("new.dat")));
    }

    void loneLineBreakIsRefused_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("CR") << QStringLiteral("a\rb");
        QTest::newRow("LF") << QStringLiteral("a\nb");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb");
    }
    void loneLineBreakIsRefused() {
        QFETCH(QString, value);
        WriteAll(path(), "[s]\r\nk=old\r\n");
        QCOMPARE(PutIniValue(path(), "s", "k", value).status, StoreResult::Status::InvalidText);
        QCOMPARE(ReadAll(path()), QByteArray("[s]\r\nk=old\r\n"));
    }

    void failedWritesAreReportedAndLeaveTheFile() {
        WriteAll(path(), "[s]\r\nk=old\r\n");
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        StoreResult r = PutIniValue(path(), "s", "k", "new");
        QCOMPARE(r.status, StoreResult::Status::WriteFailed);
        QCOMPARE(ReadAll(path()), QByteArray("[s]\r\nk=old\r\n"));
        QCOMPARE(DeleteSection(path(), "s").status, StoreResult::Status::WriteFailed);

        QDir(dir.path()).mkdir("folder.dat");
        QCOMPARE(PutIniValue(path("folder.dat"), "s", "k", "v").status, StoreResult::Status::WriteFailed);
        QCOMPARE(PutIniValue(path("gone/x.dat"), "s", "k", "v").status, StoreResult::Status::WriteFailed);
        QVERIFY(!QFile::exists(path("gone/x.dat")));
    }

    void fullDiskLeavesOldFileWhole() {
        // A file-size limit makes the write fail part way, for root as well.
        QByteArray before = "[s]\r\nk=old\r\n";
        WriteAll(path(), before);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small{4096, old.rlim_max};
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const StoreResult r = PutIniValue(path(), "s", "k", QString(20000, u'x'));
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(r.status, StoreResult::Status::WriteFailed);
        QCOMPARE(ReadAll(path()), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.dat"}); // no leftovers
    }

    void deleteSectionKeepsTheRest() {
        WriteAll(path(), "[a]\r\nx=1\r\n[b]\r\ny=2\r\n; c\r\n[c]\r\nz=3\r\n[b]\r\nw=4\r\n");
        QVERIFY(DeleteSection(path(), "b"));
        QCOMPARE(ReadAll(path()), QByteArray("[a]\r\nx=1\r\n[c]\r\nz=3\r\n"));
        QVERIFY(DeleteSection(path(), "nothing"));
        QVERIFY(DeleteSection(path("missing.dat"), "a"));
        QVERIFY(!QFile::exists(path("missing.dat")));
    }

    void sectionNames() {
        WriteAll(path(), "[A]\r\n[B]\r\nk=v\r\n[C]\r\n[A]\r\n[]\r\n");
        QStringList names{"old"};
        QCOMPARE(GetSectionNames(names, path()), 3);
        QCOMPARE(names, (QStringList{"A", "B", "C"}));
        names = QStringList{"kept"};
        WriteAll(path(), "k=v\r\n; [not a section\r\n");
        QCOMPARE(GetSectionNames(names, path()), 0);
        QCOMPARE(GetSectionNames(names, path("missing.dat")), 0);
        QCOMPARE(names, QStringList{"kept"});
    }

    void splitText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("a NUL NUL b") << QString::fromUtf16(u"a\0\0b", 4) << QStringList{"a", "", "b"};
        QTest::newRow("empty") << QString() << QStringList{""};
        QTest::newRow("trailing separator") << QString::fromUtf16(u"a\0", 2) << QStringList{"a", ""};
    }
    void splitText() {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(SplitText(text, QChar(0)), pieces);
    }

    void replaceText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("repl");
        QTest::addColumn<QString>("result");
        QTest::newRow("CR LF to TAB") << "x\r\ny\r\n" << "\r\n" << "\t" << "x\ty\t";
        QTest::newRow("lone CR and LF stay") << "a\rb\nc\r\n" << "\r\n" << "\t" << "a\rb\nc\t";
        QTest::newRow("replacement holds the find text") << "aa" << "a" << "aa" << "aaaa";
        QTest::newRow("empty find") << "abc" << "" << "x" << "abc";
    }
    void replaceText() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, repl);
        QFETCH(QString, result);
        QCOMPARE(ReplaceText(text, find, repl), result);
    }

    void trimSpacesTakesIdeographicSpace() {
        QCOMPARE(TrimSpaces(QStringLiteral("　 a b　 ")), QStringLiteral("a b"));
        QCOMPARE(TrimSpaces(QStringLiteral("\r\n")), QStringLiteral("\r\n"));
        QVERIFY(IsBlank(QStringLiteral(" 　")));
        QVERIFY(!IsBlank(QStringLiteral("\t")));
    }
};

QTEST_GUILESS_MAIN(tst_ProfileStore)
#include "tst_ProfileStore.moc"
