// The draft of the edit: kept while the seller types, offered back when the
// program starts again after dying before 登録, gone when the edit is.
// The program is started as start-up starts it (Main, which holds the data
// folder's instance lock); it dies by being taken down without its close.
#include "os/InstanceChannel.h"
#include "startup/DataFolder.h"
#include "startup/basMain.h"
#include "storage/DescriptionFile.h"
#include "storage/DraftStore.h"
#include "storage/ProfileStore.h"
#include "support/EditorFixture.h"
#include "support/FileHelpers.h"
#include "support/PassThroughCalls.h"
#include "support/StderrLines.h"

#include <QLockFile>
#include <QSemaphore>

#include <atomic>

namespace {

const QString Restore =
    QStringLiteral("前回、登録されていない編集内容がありました。復元しますか？");
const QString Discard = QStringLiteral("編集中の内容は登録されていません。破棄して宜しいですか？");
const QString DiscardAndExit =
    QStringLiteral("編集中の内容は登録されていません。破棄して終了しますか？");
const QString Sample = QStringLiteral("サンプル.dat");
const QString Hyoutan = QStringLiteral("◆ひょうたん");

// Every flush waits until the test lets it go on: a disk as slow as the test
// wants.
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

// The fixture's data folder with the program started on it as start-up
// starts it, the per-user state folder and the session's runtime folder its
// own.
struct ProgramFixture : EditorFixture {
    QTemporaryDir runtime;
    std::unique_ptr<StartedProgram> program;

    void prepare() {
        fake = std::make_unique<FakePlatform>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("share"))));
        qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("xdg-state"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        prepareOn(dir.filePath(QStringLiteral("Data")));
    }
    // Another data folder, with the same per-user folders.
    void prepareOn(const QString& dataPath) {
        app = MakeAppContext(dataPath, PerUserStatePath());
        QDir().mkpath(app.DataPath);
        QVERIFY(WriteFirstRunData(app.DataPath));
    }

    // Starts the program; its windows are the fixture's.
    void startProgram() {
        program = std::make_unique<StartedProgram>(Main(app.DataPath));
        QVERIFY(program->ok());
        setWindow(program->mainWindow.get());
        QVERIFY(QTest::qWaitForWindowExposed(program->mainWindow.get()));
    }
    // The program dies where it stands: no close, no question.
    void die() {
        if (program && program->mainWindow)
            program->mainWindow->hide();
        program.reset();
        setWindow(nullptr);
    }
    // The program's own end: the close box, and Yes to its question.
    void end(const QString& question) {
        fake->queue(true);
        QVERIFY(closeWindow());
        expect(FakePlatform::Question, question);
        die();
    }

    QString draftPath() const { return DraftStore(app.StatePath, app.DataPath).Path(); }
    bool hasDraft() const { return QFile::exists(draftPath()); }
    // Until the draft holds the text (as the file spells it, UTF-8).
    void waitForDraftWith(const QString& text) const {
        QTRY_VERIFY_WITH_TIMEOUT(ReadAll(draftPath()).contains(text.toUtf8()), 10000);
    }
    // The question at start-up, with Yes preselected.
    void expectRestoreQuestion() {
        const FakePlatform::Prompt p = fake->take();
        QCOMPARE(p.kind, FakePlatform::Question);
        QCOMPARE(p.text, Restore);
        QCOMPARE(p.caption, QStringLiteral("確認"));
        QCOMPARE(p.defaultButton, QStringLiteral("Yes"));
    }
    void finishProgram() {
        die();
        finish();
    }
};

QString Picture(const QString& path, QRgb colour) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

} // namespace

class tst_Drafts : public QObject {
    Q_OBJECT
    ProgramFixture f;

    // Changes every field of the loaded description through the window.
    void editEveryField() {
        f.retype("txtTitle", QStringLiteral("ひょうたん（特大）😀 髙橋"));
        for (int i = 0; i < 3; ++i) {
            f.fake->queue(Picture(f.dir.filePath(QStringLiteral("写真%1.png").arg(i)),
                                  qRgb(40 * i, 200, 100)));
            f.click("picGazou", i);
            QCOMPARE(f.fake->take().kind, FakePlatform::File);
        }
        f.waitForPictures();
        f.retype("txtOnePoint", QStringLiteral("送料無料！ 🎁"));
        f.choose("cboWakuHaba", QStringLiteral("太"));
        f.fake->queue(0x00FF00);
        f.click("lblWakuColor");
        QCOMPARE(f.fake->take().kind, FakePlatform::Color);
        for (Row r : Row::all()) {
            f.retype("cboKoumoku", r.number(), QStringLiteral("項目%1🍶").arg(r.number()));
            f.retype("txtNaiyou", r.number(),
                     QStringLiteral("一行目 %1\n　字下げした二行目\n\n四行目").arg(r.number()));
        }
        f.fake->queue(0x123456);
        f.click("lblNaiyouColor", 9);
        QCOMPARE(f.fake->take().kind, FakePlatform::Color);
        f.fake->queue(0x654321);
        f.click("lblKoumokuColor", 1);
        QCOMPARE(f.fake->take().kind, FakePlatform::Color);
    }

private Q_SLOTS:
    void init() {
        f = ProgramFixture();
        f.prepare();
    }
    void cleanup() { f.finishProgram(); }

    void everyFieldComesBackAfterTheProgramDied() {
        // A file in UTF-8, which keeps the emoji a code page 932 file cannot.
        WriteAll(f.path(QStringLiteral("utf8.dat")), "\xEF\xBB\xBF[x]\r\n");
        f.startProgram();
        f.load(Hyoutan);
        const Description stored = f.shown();
        editEveryField();
        const Description typed = f.shown();
        QCOMPARE(typed.WakuBackColor, stored.WakuBackColor); // kept as loaded
        QVERIFY(typed.item(1).NaiyouColor == stored.item(1).NaiyouColor);
        QVERIFY(typed.item(9).NaiyouColor != stored.item(9).NaiyouColor);
        for (Slot i : Slot::all())
            QVERIFY(!typed.GazouFile[i].isEmpty());
        QCOMPARE(typed.item(1).Naiyou,
                 QStringLiteral("一行目 1\r\n　字下げした二行目\r\n\r\n四行目"));
        f.waitForDraftWith(QStringLiteral("一行目 9\\r\\n　字下げした二行目\\r\\n\\r\\n四行目"));
        f.waitForDraftWith(QStringLiteral("項目9🍶"));
        f.die();

        f.fake->queue(true);
        f.startProgram();
        f.expectRestoreQuestion();
        f.waitForPictures();
        QVERIFY(f.shown() == typed);
        QVERIFY(f.showsUnsaved());
        QCOMPARE(f.caption(), QStringLiteral("ころぽっと - サンプル.dat - ◆ひょうたん*"));
        // Selected where it came from, not loaded over the draft.
        QCOMPARE(f.text("filSelFile"), Sample);
        QCOMPARE(f.selectedTitle(), Hyoutan);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.slot(i)->shows(), GazouSlot::Shows::Picture);

        // Dying again at once loses nothing either.
        f.die();
        f.fake->queue(true);
        f.startProgram();
        f.expectRestoreQuestion();
        QVERIFY(f.shown() == typed);

        // 登録 saves it as restored, every field.
        f.pickRegistration(QStringLiteral("utf8.dat"));
        f.click("cmdAdd");
        f.expect(FakePlatform::Notice, QStringLiteral("登録しました。"));
        QVERIFY(ReadDescription(f.path(QStringLiteral("utf8.dat")), typed.Title) == typed);
        QVERIFY(!f.showsUnsaved());
        QVERIFY(!f.hasDraft());
    }

    // The stored description is what the restored edit is compared with:
    // put back as stored, the edit is saved again.
    void theStoredDescriptionIsWhatTheDraftIsComparedWith() {
        f.startProgram();
        f.load(Hyoutan);
        const QString onePoint = f.text("txtOnePoint");
        f.retype("txtOnePoint", QStringLiteral("変えたワンポイント"));
        f.waitForDraftWith(QStringLiteral("変えたワンポイント"));
        f.die();
        // Meanwhile the stored title changed (another copy, a restored backup).
        Description now = ReadDescription(f.path(Sample), Hyoutan);
        now.item(1).Naiyou = QStringLiteral("保存し直された内容");
        QVERIFY(WriteDescription(f.path(Sample), now).ok());

        f.fake->queue(true);
        f.startProgram();
        f.expectRestoreQuestion();
        QCOMPARE(f.text("txtOnePoint"), QStringLiteral("変えたワンポイント"));
        QVERIFY(f.text("txtNaiyou", 1) != QStringLiteral("保存し直された内容")); // as kept
        QVERIFY(f.showsUnsaved());
        f.retype("txtOnePoint", onePoint);
        f.retype("txtNaiyou", 1, QStringLiteral("保存し直された内容"));
        QTRY_VERIFY(!f.showsUnsaved());
        // Undone back to the saved state, the draft goes.
        QTRY_VERIFY_WITH_TIMEOUT(!f.hasDraft(), 10000);
        f.die();
        f.startProgram();
        f.expectNothing();
    }

    // The title it came from is gone: the editor holds the draft, compared
    // with a fresh description, and no title is selected.
    void aDraftWhoseTitleIsGone() {
        f.startProgram();
        f.load(Hyoutan);
        f.retype("txtTitle", QStringLiteral("消えるタイトルの編集"));
        f.waitForDraftWith(QStringLiteral("消えるタイトルの編集"));
        const Description typed = f.shown();
        f.die();
        QVERIFY(DeleteSection(f.path(Sample), Hyoutan).ok());

        f.fake->queue(true);
        f.startProgram();
        f.expectRestoreQuestion();
        QVERIFY(f.shown() == typed);
        QCOMPARE(f.caption(), QStringLiteral("ころぽっと*"));
        QCOMPARE(f.selectedTitle(), QString());
    }

    // After these the edit is saved or given up: the draft is gone at once,
    // and the next start asks nothing.
    void nothingIsAskedAfter_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("登録") << "register";
        QTest::newRow("いいえ at the start") << "no";
        QTest::newRow("新規") << "new";
        QTest::newRow("another title loaded") << "other";
        QTest::newRow("終了, discarding") << "end";
        QTest::newRow("typed back as it was") << "undone";
    }
    void nothingIsAskedAfter() {
        QFETCH(QString, what);
        f.startProgram();
        f.load(Hyoutan);
        const QString title = f.text("txtTitle");
        f.retype("txtTitle", QStringLiteral("下書きのあるタイトル"));
        f.waitForDraftWith(QStringLiteral("下書きのあるタイトル"));
        if (what == QLatin1String("register")) {
            f.pickRegistration(Sample);
            f.click("cmdAdd");
            f.expect(FakePlatform::Notice, QStringLiteral("登録しました。"));
            QVERIFY(!f.hasDraft());
            f.die();
        } else if (what == QLatin1String("no")) {
            f.die();
            f.fake->queue(false);
            f.startProgram();
            f.expectRestoreQuestion();
            QVERIFY(!f.hasDraft());
            QCOMPARE(f.text("txtTitle"), QString()); // the fresh editor
            f.die();
        } else if (what == QLatin1String("new")) {
            f.fake->queue(true);
            f.trigger("mnuEditNew");
            f.expect(FakePlatform::Question, Discard);
            QVERIFY(!f.hasDraft());
            f.die();
        } else if (what == QLatin1String("other")) {
            f.fake->queue(true);
            f.pickTitle(QStringLiteral("◆どんぐり５個セット（送料無料）"));
            f.expect(FakePlatform::Question, Discard);
            QVERIFY(!f.hasDraft());
            f.die();
        } else if (what == QLatin1String("end")) {
            f.end(DiscardAndExit);
            QVERIFY(!f.hasDraft());
        } else {
            f.retype("txtTitle", title);
            QTRY_VERIFY_WITH_TIMEOUT(!f.hasDraft(), 10000);
            f.die();
        }
        f.startProgram();
        f.expectNothing();
        QVERIFY(!f.showsUnsaved());
    }

    // No to the question at 終了 keeps the edit, and its draft.
    void endAnsweredNoKeepsTheDraft() {
        f.startProgram();
        f.load(Hyoutan);
        f.retype("txtTitle", QStringLiteral("終了しなかった編集"));
        f.waitForDraftWith(QStringLiteral("終了しなかった編集"));
        f.fake->queue(false);
        QVERIFY(!f.closeWindow());
        f.expect(FakePlatform::Question, DiscardAndExit);
        QVERIFY(f.hasDraft());
        f.die();
        f.fake->queue(true);
        f.startProgram();
        f.expectRestoreQuestion();
        QCOMPARE(f.text("txtTitle"), QStringLiteral("終了しなかった編集"));
    }

    void aDamagedDraftIsDroppedAtStart() {
        f.startProgram();
        f.load(Hyoutan);
        f.retype("txtTitle", QStringLiteral("壊れる下書き"));
        f.waitForDraftWith(QStringLiteral("壊れる下書き"));
        f.die();
        QByteArray bytes = ReadAll(f.draftPath());
        bytes.chop(40); // cut short, as by a disk that filled
        WriteAll(f.draftPath(), bytes);

        StderrLines err;
        f.startProgram();
        f.expectNothing();
        QVERIFY(!f.hasDraft());
        QCOMPARE(f.text("txtTitle"), QString());
        QVERIFY2(StderrLines::heard().join(u'\n').contains(
                     QStringLiteral("編集内容の下書きを読めなかった為（途中で切れています）")),
                 qPrintable(StderrLines::heard().join(u'\n')));
    }

    // Two data folders, two programs: each is offered its own edit only.
    void twoDataFoldersKeepTheirOwn() {
        ProgramFixture other; // on the same scripted platform, this fixture's
        other.prepareOn(f.dir.filePath(QStringLiteral("Other")));
        f.startProgram();
        f.load(Hyoutan);
        f.retype("txtTitle", QStringLiteral("一つ目のフォルダの編集"));
        other.startProgram();
        other.load(Hyoutan);
        other.retype("txtTitle", QStringLiteral("二つ目のフォルダの編集"));
        f.waitForDraftWith(QStringLiteral("一つ目のフォルダの編集"));
        other.waitForDraftWith(QStringLiteral("二つ目のフォルダの編集"));
        QVERIFY(f.draftPath() != other.draftPath());
        f.die();
        other.die();

        f.fake->queue(true);
        other.startProgram();
        f.expectRestoreQuestion();
        QCOMPARE(other.text("txtTitle"), QStringLiteral("二つ目のフォルダの編集"));
        f.fake->queue(true);
        f.startProgram();
        f.expectRestoreQuestion();
        QCOMPARE(f.text("txtTitle"), QStringLiteral("一つ目のフォルダの編集"));
        other.die();
    }

    // The disk takes its time over the draft; the window does not wait.
    void typingGoesOnWhileTheDiskIsSlow() {
        f.startProgram();
        f.load(Hyoutan);
        HeldFlush slow;
        // The program goes before the slow disk does, whatever happens here.
        const auto ends = qScopeGuard([&] {
            slow.release();
            f.die();
        });
        f.retype("txtTitle", QStringLiteral("遅いディスク"));
        QTRY_VERIFY_WITH_TIMEOUT(slow.holding(), 10000);
        f.retype("txtNaiyou", 1, QStringLiteral("待たずに打てる"));
        f.retype("txtTitle", QStringLiteral("遅いディスクでも打てる"));
        QCOMPARE(f.text("txtNaiyou", 1), QStringLiteral("待たずに打てる"));
        QTRY_COMPARE(f.caption(), QStringLiteral("ころぽっと - サンプル.dat - ◆ひょうたん*"));
        QVERIFY(slow.holding()); // all the while
        slow.release();
        f.waitForDraftWith(QStringLiteral("遅いディスクでも打てる"));
    }
};

QTEST_MAIN(tst_Drafts)
#include "tst_Drafts.moc"
