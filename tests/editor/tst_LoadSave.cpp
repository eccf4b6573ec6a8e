#include "storage/DescriptionFile.h"
#include "support/EditorFixture.h"
#include "support/FileHelpers.h"

#include <QImage>

namespace {
const QString Hyoutan = QStringLiteral("◆ひょうたん");
const QString Donguri = QStringLiteral("◆どんぐり５個セット（送料無料）");
const QString Help = QStringLiteral("!操作方法を簡単にご説明します");

QString MakePicture(const QString& path, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 0));
    img.save(path);
    return path;
}
} // namespace

class tst_LoadSave : public QObject {
    Q_OBJECT
    EditorFixture f;

private Q_SLOTS:
    void init() { f = EditorFixture(); f.start(); }
    void cleanup() { f.finish(); }

    void loadsHyoutan() {
        f.load(Hyoutan);
        frmMain& w = *f.w;
        QCOMPARE(w.txtTitle->text(), Hyoutan);
        QCOMPARE(w.cboWakuHaba->currentText(), QStringLiteral("太"));
        QCOMPARE(w.lblWakuColor->color(), 0x000040);
        QCOMPARE(w.lblWakuBackColor->color(), 0xFFFFFF);
        QCOMPARE(w.txtOnePoint->text(), QString());
        QCOMPARE(w.cboKoumoku[1]->currentText(), QStringLiteral("●商品名"));
        QCOMPARE(TextOf(w.txtNaiyou[1]), QStringLiteral("◆ひょうたん\r\n販売元：株式会社うりぼう"));
        QCOMPARE(w.txtNaiyou[3]->document()->blockCount(), 3);
        for (int r = 5; r <= 9; ++r) {
            QCOMPARE(w.cboKoumoku[size_t(r)]->currentText(), QString());
            QCOMPARE(TextOf(w.txtNaiyou[size_t(r)]), QString());
            QCOMPARE(w.lblKoumokuColor[size_t(r)]->color(), 0x0000FF);
            QCOMPARE(w.lblNaiyouColor[size_t(r)]->color(), 0);
        }
        for (int i = 0; i < 3; ++i) {
            QVERIFY(w.GazouFile[size_t(i)].isEmpty());
            QCOMPARE(BackColor(w.cmdGazou2[size_t(i)]), ButtonFaceColor);
        }
        QCOMPARE(BackColor(w.cmdTitleCopy2), IndicatorOn);
        QCOMPARE(BackColor(w.cmdNaiyouCopy2), IndicatorOn);
    }

    void loadsTheOtherSamples() {
        f.load(Donguri);
        QCOMPARE(f.w->cboWakuHaba->currentText(), QStringLiteral("細"));
        QCOMPARE(f.w->cboKoumoku[6]->currentText(), QStringLiteral("●発送方法"));
        QCOMPARE(f.w->cboKoumoku[7]->currentText(), QString());
        QCOMPARE(f.w->lblKoumokuColor[1]->color(), 0x080080);
        QCOMPARE(f.w->lblNaiyouColor[4]->color(), 0xFF0000);
        QCOMPARE(f.w->lblWakuBackColor->color(), 0xFF00FF);
        f.pickTitle(Help);
        QCOMPARE(f.w->txtNaiyou[2]->document()->blockCount(), 6);
        QCOMPARE(f.w->cboKoumoku[9]->currentText(), QStringLiteral("●その他"));
        QCOMPARE(f.w->lblWakuColor->color(), 0x800000);
    }

    void indicatorsFollowWhatIsStored() {
        const QString file = f.path("i.dat");
        const QString pic = MakePicture(f.dir.filePath("pic.png"), 20, 20);
        QVERIFY(PutIniValues(file, "seven", {{"項目07", "名"}, {"画像01", pic}, {"画像00", f.dir.filePath("gone.png")}}));
        QVERIFY(PutIniValues(file, "onepoint", {{"ワンポイント", "だけ"}, {"枠幅", "極太"}}));
        QVERIFY(PutIniValues(file, "space", {{"項目03", " "}, {"枠幅", ""}}));
        f.w->filSelFile->refresh();
        f.pickReference("i.dat");
        f.w->cboWakuHaba->setCurrentIndex(3);
        f.fake->queue(true); // the changed width is an unsaved edit
        f.pickTitle("seven");
        f.expect("question", QStringLiteral("編集中の内容は登録されていません。破棄して宜しいですか？"));
        QCOMPARE(BackColor(f.w->cmdNaiyouCopy2), IndicatorOn);
        QCOMPARE(BackColor(f.w->cmdGazou2[0]), ButtonFaceColor);
        QCOMPARE(BackColor(f.w->cmdGazou2[1]), IndicatorOn);
        QCOMPARE(BackColor(f.w->cmdGazou2[2]), ButtonFaceColor);
        QCOMPARE(f.w->GazouFile[0], QString()); // the vanished picture is dropped
        QCOMPARE(f.w->GazouFile[1], pic);
        QCOMPARE(f.w->cboWakuHaba->currentText(), QStringLiteral("細"));
        f.pickTitle("onepoint");
        QCOMPARE(BackColor(f.w->cmdNaiyouCopy2), ButtonFaceColor);
        QCOMPARE(BackColor(f.w->cmdGazou2[1]), ButtonFaceColor);
        QCOMPARE(f.w->cboWakuHaba->currentText(), QStringLiteral("細")); // unknown name
        f.w->cboWakuHaba->setCurrentIndex(0);
        f.fake->queue(true);
        f.pickTitle("space");
        f.expect("question", QStringLiteral("編集中の内容は登録されていません。破棄して宜しいですか？"));
        QCOMPARE(BackColor(f.w->cmdNaiyouCopy2), IndicatorOn);
        QCOMPARE(f.w->cboWakuHaba->currentText(), QStringLiteral("細")); // empty value
    }

    void saveChecksInOrder() {
        QFile::remove(f.path("サンプル.dat"));
        f.w->filRegFile->refresh();
        f.w->txtTitle->setText(QStringLiteral(" 　"));
        f.w->cmdAdd->click();
        f.expect("warning", QStringLiteral("タイトルを入力して下さい。"));
        QCOMPARE(QApplication::focusWidget(), f.w->txtTitle);
        f.w->txtTitle->setText(QStringLiteral("題"));
        f.w->cmdAdd->click();
        f.expect("warning", QStringLiteral("登録ファイルを作成して下さい。"));
        QCOMPARE(QApplication::focusWidget(), f.w->cmdMakeFile);
        WriteAll(f.path("a.dat"), "");
        f.w->filRegFile->refresh();
        f.w->cmdAdd->click();
        f.expect("warning", QStringLiteral("登録ファイルを選択して下さい。"));
        QCOMPARE(QApplication::focusWidget(), f.w->filRegFile);
        QCOMPARE(QFileInfo(f.path("a.dat")).size(), 0);
    }

    void saveOfAFreshEditor() {
        f.pickRegistration(QStringLiteral("サンプル.dat"));
        f.w->txtTitle->setText(QStringLiteral(" 新しい題 "));
        f.w->cmdAdd->click();
        f.expect("notice", QStringLiteral("登録しました。"));
        const IniSection s = GetIniSection(f.path("サンプル.dat"), QStringLiteral(" 新しい題 "));
        QCOMPARE(s.pairs.size(), 43);
        QCOMPARE(s.value("枠幅"), QStringLiteral("細"));
        QCOMPARE(s.value("背景色"), QStringLiteral("-2147483633"));
        QCOMPARE(s.value("内容色09"), QStringLiteral("-2147483633"));
        QCOMPARE(s.value("画像02", "missing"), QString());
        QCOMPARE(f.w->lstTitle->count(), 0); // reference list untouched: no file picked there
    }

    void saveOverExistingTitleInPlace() {
        f.load(Donguri);
        f.pickRegistration(QStringLiteral("サンプル.dat"));
        f.w->cboKoumoku[1]->setEditText(QStringLiteral("●品名"));
        SetTextOf(f.w->txtNaiyou[2], QStringLiteral("一行目\r\n二行目"));
        f.w->mnuMsgInfo->trigger();
        f.w->cmdAdd->click();
        f.expectNothing();
        QStringList names;
        QCOMPARE(GetSectionNames(names, f.path("サンプル.dat")), 3);
        QCOMPARE(names.at(1), Donguri);
        const IniSection s = GetIniSection(f.path("サンプル.dat"), Donguri);
        QCOMPARE(s.pairs.size(), 43);
        QCOMPARE(s.pairs.at(0).first, QStringLiteral("枠幅")); // the sample's own order stays
        QCOMPARE(s.value("項目01"), QStringLiteral("●品名"));
        QCOMPARE(s.value("内容02"), QStringLiteral("一行目\t二行目"));
        QCOMPARE(s.value("項目色01"), QStringLiteral("524416"));
        // Saved into the reference file: the titles are listed anew, none selected.
        QCOMPARE(f.w->lstTitle->count(), 3);
        QVERIFY(f.w->SelectedTitle().isEmpty());
        QCOMPARE(BackColor(f.w->cmdTitleCopy2), ButtonFaceColor);
    }

    void saveIntoAnotherFileLeavesTheTitleList() {
        WriteAll(f.path("b.dat"), "");
        f.w->filRegFile->refresh();
        f.w->filSelFile->refresh();
        f.load(Hyoutan);
        f.pickRegistration("b.dat");
        f.w->cmdAdd->click();
        f.expect("notice", QStringLiteral("登録しました。"));
        QCOMPARE(f.w->SelectedTitle(), Hyoutan);
        QCOMPARE(BackColor(f.w->cmdTitleCopy2), IndicatorOn);
        const Description d = ReadDescription(f.path("b.dat"), Hyoutan);
        QCOMPARE(d.item(3).Naiyou.count(QStringLiteral("\r\n")), 2);
        QCOMPARE(d.WakuColor, 0x000040);
    }

    void refusedSavesLeaveTheFile_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("title") << "title";
        QTest::newRow("content row 8") << "naiyou";
        QTest::newRow("read-only file") << "readonly";
    }
    void refusedSavesLeaveTheFile() {
        QFETCH(QString, where);
        f.pickRegistration(QStringLiteral("サンプル.dat"));
        const QByteArray before = ReadAll(f.path("サンプル.dat"));
        f.w->txtTitle->setText(where == "title" ? QStringLiteral("題😀") : QStringLiteral("題"));
        if (where == "naiyou")
            SetTextOf(f.w->txtNaiyou[8], QStringLiteral("韓国語\r\n한글"));
        if (where == "readonly")
            QFile::setPermissions(f.path("サンプル.dat"), QFileDevice::ReadOwner);
        f.w->cmdAdd->click();
        if (where == "readonly") {
            f.expect("warning", QStringLiteral("ファイルに書き込めなかった為、登録できませんでした。"));
            QCOMPARE(QApplication::focusWidget(), f.w->filRegFile);
            QFile::setPermissions(f.path("サンプル.dat"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else if (where == "title") {
            f.expect("warning", QStringLiteral("保存できない文字「😀」が含まれている為、登録できませんでした。"));
            QCOMPARE(QApplication::focusWidget(), f.w->txtTitle);
        } else {
            f.expect("warning", QStringLiteral("保存できない文字「한」が含まれている為、登録できませんでした。"));
            QCOMPARE(QApplication::focusWidget(), f.w->txtNaiyou[8]);
            // Row 8 was scrolled into view to take the focus.
            const QRect row = f.w->txtNaiyou[8]->geometry().translated(f.w->fraNaiyou->pos());
            QVERIFY(f.w->fraWaku->rect().contains(row));
        }
        QCOMPARE(ReadAll(f.path("サンプル.dat")), before);
    }

    void colourChooser() {
        f.fake->queue(QVariant()); // cancel
        f.w->lblKoumokuColor_Click(3);
        const FakePlatform::Prompt opened = f.fake->take();
        QCOMPARE(opened.kind, QStringLiteral("color"));
        QVERIFY(opened.text.toInt() >= 0); // the shown colour, not the system-colour value
        QCOMPARE(f.w->lblKoumokuColor[3]->color(), ButtonFaceColor);
        f.fake->queue(0xFF0000);
        QTest::mouseClick(f.w->lblWakuColor, Qt::LeftButton);
        QCOMPARE(f.fake->take().kind, QStringLiteral("color"));
        QCOMPARE(f.w->lblWakuColor->color(), 0xFF0000);
        QCOMPARE(f.w->CurrentDescription().WakuColor, 0xFF0000);
        f.fake->queue(0x123456);
        f.w->lblWakuColor_Click();
        QCOMPARE(f.fake->take().text, QStringLiteral("16711680")); // opens on the current colour
        QCOMPARE(f.w->lblWakuColor->color(), 0x123456);
    }

    void pictureReduction_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("factor");
        // Outer size is the picture plus the 2-pixel border on each side.
        QTest::newRow("fits") << 113 << 60 << 1;
        QTest::newRow("one pixel too wide") << 114 << 60 << 2;
        QTest::newRow("exactly twice") << 230 << 60 << 2;
        QTest::newRow("just over twice") << 231 << 60 << 3;
        QTest::newRow("tall") << 60 << 350 << 4;
        QTest::newRow("square") << 300 << 300 << 3;
    }
    void pictureReduction() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, factor);
        const QString pic = MakePicture(f.dir.filePath("p.png"), w, h);
        f.fake->queue(pic);
        QTest::mouseClick(f.w->picGazou[2], Qt::LeftButton);
        QCOMPARE(f.fake->take().kind, QStringLiteral("file"));
        QCOMPARE(f.w->GazouFile[2], pic);
        const QImage shown = f.w->picGazou[2]->canvas().toImage();
        const int dw = w / factor, dh = h / factor;
        QCOMPARE(shown.pixelColor(std::min(dw, shown.width()) - 1, 0), QColor(255, 0, 0));
        if (dw < shown.width())
            QVERIFY(shown.pixelColor(dw, 0) != QColor(255, 0, 0));
        if (dh < shown.height())
            QVERIFY(shown.pixelColor(0, dh) != QColor(255, 0, 0));
        QVERIFY(f.w->GazouFile[0].isEmpty());
    }

    void slotClicks() {
        const QString pic = MakePicture(f.dir.filePath("ok.png"), 10, 10);
        f.fake->queue(pic);
        f.w->picGazou_MouseUp(1, 1);
        f.fake->take();
        const QImage filled = f.w->picGazou[1]->canvas().toImage();

        WriteAll(f.dir.filePath("broken.jpg"), "not a picture");
        f.fake->queue(f.dir.filePath("broken.jpg"));
        f.w->picGazou_MouseUp(1, 1);
        f.fake->take();
        f.expect("warning", QStringLiteral("画像を読み込めませんでした。"));
        QCOMPARE(f.w->GazouFile[1], pic);
        QCOMPARE(f.w->picGazou[1]->canvas().toImage(), filled);

        f.fake->queue(QString()); // cancelled
        f.w->picGazou_MouseUp(1, 1);
        f.fake->take();
        QCOMPARE(f.w->GazouFile[1], pic);

        QTest::mouseClick(f.w->picGazou[1], Qt::MiddleButton);
        QCOMPARE(f.w->GazouFile[1], pic);
        QTest::mouseClick(f.w->picGazou[1], Qt::RightButton);
        QCOMPARE(f.w->GazouFile[1], QString());
        QVERIFY(f.w->picGazou[1]->canvas().toImage() != filled);
    }
};

QTEST_MAIN(tst_LoadSave)
#include "tst_LoadSave.moc"
