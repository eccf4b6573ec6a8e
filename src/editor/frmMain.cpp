#include "frmMain.h"

#include "editor/ColorSwatch.h"
#include "editor/GazouSlot.h"
#include "platform/CaptionFit.h"
#include "platform/Colors.h"
#include "platform/FileListBox.h"
#include "platform/Frame.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "startup/Globals.h"
#include "startup/frmVer.h"
#include "storage/MasterFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

QLabel* AutoLabel(const QString& text, QWidget* parent, int left, int top) {
    auto* l = new QLabel(text, parent);
    l->move(TwipsToPx(left), TwipsToPx(top));
    l->adjustSize();
    return l;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent, int l, int t,
                    int w, int h) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    Place(b, l, t, w, h);
    return b;
}

template <class W> W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Top of item row r inside fraNaiyou, in twips; a row is 840 high.
int RowTop(int r) { return 180 + 840 * (r - 1); }
constexpr int RowHeight = 840;

QString Indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

} // namespace

void SetBackColor(QPushButton* button, ColorValue color) {
    button->setProperty("backColor", color);
    QPalette p = button->palette();
    p.setColor(QPalette::Button, ToQColor(color));
    button->setPalette(p);
}

ColorValue BackColor(const QPushButton* button) { return button->property("backColor").toInt(); }

frmMain::frmMain() { Form_Load(); }

frmMain::~frmMain() = default;

void frmMain::Form_Load() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(AppTitle);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    FirstActivate = true;
    WasMinimized = false;

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(PGothic(9.75));
    setCentralWidget(client);

    fraSelFile = Named(new Frame(QStringLiteral("①参照ファイルを選択して下さい"), Red, client), "fraSelFile");
    Place(fraSelFile, 60, 60, 3555, 2475);
    fraSelTitle = Named(new Frame(QStringLiteral("②参照タイトルを選択して下さい"), Red, client), "fraSelTitle");
    Place(fraSelTitle, 60, 2580, 3555, 2895);
    fraEdit = Named(new Frame(QStringLiteral("③編集して下さい"), Red, client), "fraEdit");
    Place(fraEdit, 3720, 60, 7755, 8595);
    fraRegFile = Named(new Frame(QStringLiteral("④登録ファイルを選択して下さい"), Red, client), "fraRegFile");
    Place(fraRegFile, 60, 6180, 3555, 2475);
    fraProc = Named(new Frame(QStringLiteral("⑤処理を実行して下さい"), Red, client), "fraProc");
    Place(fraProc, 60, 8700, 11415, 795);
    fraProc2 = Named(new Frame(QStringLiteral("③処理を実行して下さい"), Red, client), "fraProc2");
    Place(fraProc2, 60, 5520, 3555, 1875);
    fraProc2->setVisible(false);

    BuildLists();
    BuildEditArea();
    BuildItemRows();
    BuildCommandPanels();
    BuildMenus();
    SetAccessibleNames();

    SetOuterSize(FullWidth, FullHeight);
    FitCaptions(this);

    GazouBoxWidth = int(std::lround(PxToTwips(picGazou[0]->width())));
    GazouBoxHeight = int(std::lround(PxToTwips(picGazou[0]->height())));

    // The rows scroll in twips, as their layout is given.
    vscrNaiyou->setMinimum(0);
    vscrNaiyou->setMaximum(7875 - 4815);
    vscrNaiyou->setSingleStep(100);
    vscrNaiyou->setPageStep(500);
}

void frmMain::BuildLists() {
    filSelFile = Named(new FileListBox(fraSelFile), "filSelFile");
    Place(filSelFile, 180, 300, 3255, 1650);
    cmdDelFile = Button("cmdDelFile", QStringLiteral("選択しているファイルを削除します"), fraSelFile, 240, 1980, 3195, 375);
    lstTitle = Named(new QListWidget(fraSelTitle), "lstTitle");
    Place(lstTitle, 180, 300, 3255, 2010);
    cmdDelTitle = Button("cmdDelTitle", QStringLiteral("選択しているタイトルを削除します"), fraSelTitle, 240, 2400, 3195, 375);
    filRegFile = Named(new FileListBox(fraRegFile), "filRegFile");
    Place(filRegFile, 180, 300, 3255, 1650);
    cmdMakeFile = Button("cmdMakeFile", QStringLiteral("新しいファイルを作成します"), fraRegFile, 240, 1980, 3195, 375);

    connect(filSelFile, &FileListBox::Click, this, &frmMain::filSelFile_Click);
    connect(lstTitle, &QListWidget::itemSelectionChanged, this, &frmMain::lstTitle_SelectionChanged);
    connect(cmdDelFile, &QPushButton::clicked, this, &frmMain::cmdDelFile_Click);
    connect(cmdDelTitle, &QPushButton::clicked, this, &frmMain::cmdDelTitle_Click);
    connect(cmdMakeFile, &QPushButton::clicked, this, &frmMain::cmdMakeFile_Click);
}

void frmMain::BuildEditArea() {
    AutoLabel(QStringLiteral("タイトル"), fraEdit, 135, 360);
    txtTitle = Named(new QLineEdit(fraEdit), "txtTitle");
    Place(txtTitle, 780, 300, 5175, 285);
    txtTitle->setMaxLength(60);

    const int gazouLeft[] = {780, 3240, 5700};
    const int labelLeft[] = {180, 2640, 5100};
    const QString labels[] = {QStringLiteral("画像１"), QStringLiteral("画像２"), QStringLiteral("画像３")};
    for (int i = 0; i < 3; ++i) {
        AutoLabel(labels[i], fraEdit, labelLeft[i], 840);
        picGazou[size_t(i)] = Named(new GazouSlot(fraEdit), Indexed("picGazou", i));
        Place(picGazou[size_t(i)], gazouLeft[i], 840, 1755, 1755);
        connect(picGazou[size_t(i)], &GazouSlot::MouseUp, this,
                [this, i](int button) { picGazou_MouseUp(i, button); });
    }

    AutoLabel(QStringLiteral("ワンポイント"), fraEdit, 120, 2880);
    txtOnePoint = Named(new QLineEdit(fraEdit), "txtOnePoint");
    Place(txtOnePoint, 1140, 2820, 6315, 285);

    AutoLabel(QStringLiteral("枠幅"), fraEdit, 660, 3240);
    cboWakuHaba = Named(new QComboBox(fraEdit), "cboWakuHaba");
    Place(cboWakuHaba, 1140, 3180, 675, 315);
    AutoLabel(QStringLiteral("枠色"), fraEdit, 1920, 3240);
    lblWakuColor = Named(new ColorSwatch(fraEdit), "lblWakuColor");
    Place(lblWakuColor, 2400, 3180, 675, 315);
    AutoLabel(QStringLiteral("背景色"), fraEdit, 3240, 3240);
    lblWakuBackColor = Named(new ColorSwatch(fraEdit), "lblWakuBackColor");
    Place(lblWakuBackColor, 3900, 3180, 675, 315);
    connect(lblWakuColor, &ColorSwatch::Click, this, &frmMain::lblWakuColor_Click);
    connect(lblWakuBackColor, &ColorSwatch::Click, this, &frmMain::lblWakuBackColor_Click);

    auto* shpNaiyou = Named(new QFrame(fraEdit), "shpNaiyou");
    shpNaiyou->setFrameStyle(QFrame::Box | QFrame::Plain);
    Place(shpNaiyou, 60, 3540, 7635, 4935);

    fraWaku = Named(new QWidget(fraEdit), "fraWaku");
    Place(fraWaku, 120, 3600, 7515, 4815);
    fraWaku->setAutoFillBackground(true);
    fraNaiyou = Named(new QWidget(fraWaku), "fraNaiyou");
    Place(fraNaiyou, 0, 0, 7215, 7875);
    fraNaiyou->setAutoFillBackground(true);
    vscrNaiyou = Named(new QScrollBar(Qt::Vertical, fraWaku), "vscrNaiyou");
    Place(vscrNaiyou, 7260, 0, 255, 4815);
    connect(vscrNaiyou, &QScrollBar::valueChanged, this, &frmMain::vscrNaiyou_Change);
}

void frmMain::BuildItemRows() {
    const QString digits = QStringLiteral("１２３４５６７８９");
    for (int r = 1; r <= 9; ++r) {
        const int y = RowTop(r);
        AutoLabel(digits.at(r - 1) + QStringLiteral("項目"), fraNaiyou, 60, y + 60);
        auto* cbo = Named(new QComboBox(fraNaiyou), Indexed("cboKoumoku", r));
        cbo->setEditable(true);
        cbo->setInsertPolicy(QComboBox::NoInsert);
        Place(cbo, 615, y, 3435, 315);
        cboKoumoku[size_t(r)] = cbo;
        auto* k = Named(new ColorSwatch(fraNaiyou), Indexed("lblKoumokuColor", r));
        Place(k, 4800, y, 675, 315);
        lblKoumokuColor[size_t(r)] = k;
        auto* n = Named(new ColorSwatch(fraNaiyou), Indexed("lblNaiyouColor", r));
        Place(n, 6180, y, 675, 315);
        lblNaiyouColor[size_t(r)] = n;
        auto* t = Named(new QPlainTextEdit(fraNaiyou), Indexed("txtNaiyou", r));
        t->setTabChangesFocus(true);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Place(t, 615, y + 300, 6555, 525);
        txtNaiyou[size_t(r)] = t;
        connect(k, &ColorSwatch::Click, this, [this, r] { lblKoumokuColor_Click(r); });
        connect(n, &ColorSwatch::Click, this, [this, r] { lblNaiyouColor_Click(r); });
    }
    AutoLabel(QStringLiteral("項目色"), fraNaiyou, 4155, 240);
    AutoLabel(QStringLiteral("内容色"), fraNaiyou, 5535, 240);
    AutoLabel(QStringLiteral("内容"), fraNaiyou, 195, 540);
}

void frmMain::BuildCommandPanels() {
    cmdAdd = Button("cmdAdd", QStringLiteral("登　録"), fraProc, 240, 240, 1095, 435);
    cmdView = Button("cmdView", QStringLiteral("プレビュー"), fraProc, 1620, 240, 1215, 435);
    auto* fraCopy = Named(new Frame(QStringLiteral("クリップボードにコピー"), Blue, fraProc), "fraCopy");
    Place(fraCopy, 2940, 120, 5235, 615);
    const int left[] = {120, 1140, 2160};
    const QString captions[] = {QStringLiteral("画像１"), QStringLiteral("画像２"), QStringLiteral("画像３")};
    for (int i = 0; i < 3; ++i)
        cmdGazou[size_t(i)] = Button(Indexed("cmdGazou", i), captions[i], fraCopy, left[i], 240, 915, 315);
    cmdTitleCopy = Button("cmdTitleCopy", QStringLiteral("タイトル"), fraCopy, 3180, 240, 915, 315);
    cmdNaiyouCopy = Button("cmdNaiyouCopy", QStringLiteral("内容等"), fraCopy, 4200, 240, 915, 315);
    cmdEditKoumoku = Button("cmdEditKoumoku", QStringLiteral("項目マスタ管理"), fraProc, 8280, 240, 1515, 435);
    cmdEnd = Button("cmdEnd", QStringLiteral("終　了"), fraProc, 10140, 240, 1095, 435);

    cmdView2 = Button("cmdView2", QStringLiteral("プレビュー"), fraProc2, 240, 240, 3195, 315);
    auto* fraCopy2 = Named(new Frame(QStringLiteral("クリップボードにコピー"), Blue, fraProc2), "fraCopy2");
    Place(fraCopy2, 240, 600, 3195, 795);
    for (int i = 0; i < 3; ++i)
        cmdGazou2[size_t(i)] = Button(Indexed("cmdGazou2", i), captions[i], fraCopy2, left[i], 180, 915, 255);
    cmdTitleCopy2 = Button("cmdTitleCopy2", QStringLiteral("タイトル"), fraCopy2, 1140, 480, 915, 255);
    cmdNaiyouCopy2 = Button("cmdNaiyouCopy2", QStringLiteral("内容等"), fraCopy2, 2160, 480, 915, 255);
    cmdEnd2 = Button("cmdEnd2", QStringLiteral("終　了"), fraProc2, 240, 1440, 3195, 315);
    ResetIndicators();

    connect(cmdAdd, &QPushButton::clicked, this, &frmMain::cmdAdd_Click);
    connect(cmdView, &QPushButton::clicked, this, &frmMain::cmdView_Click);
    connect(cmdView2, &QPushButton::clicked, this, &frmMain::cmdView2_Click);
    for (int i = 0; i < 3; ++i) {
        connect(cmdGazou[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdGazou_Click(i); });
        connect(cmdGazou2[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdGazou2_Click(i); });
    }
    connect(cmdTitleCopy, &QPushButton::clicked, this, &frmMain::cmdTitleCopy_Click);
    connect(cmdTitleCopy2, &QPushButton::clicked, this, &frmMain::cmdTitleCopy2_Click);
    connect(cmdNaiyouCopy, &QPushButton::clicked, this, &frmMain::cmdNaiyouCopy_Click);
    connect(cmdNaiyouCopy2, &QPushButton::clicked, this, &frmMain::cmdNaiyouCopy2_Click);
    connect(cmdEditKoumoku, &QPushButton::clicked, this, &frmMain::cmdEditKoumoku_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &frmMain::cmdEnd_Click);
    connect(cmdEnd2, &QPushButton::clicked, this, &frmMain::cmdEnd_Click);
}

void frmMain::BuildMenus() {
    QMenu* disp = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    disp->setObjectName(QStringLiteral("mnuDisp"));
    mnuDispEditHide = disp->addAction(QStringLiteral("編集領域を隠す"));
    mnuDispTop = disp->addAction(QStringLiteral("常に最前面にする"));
    QMenu* msg = menuBar()->addMenu(QStringLiteral("メッセージ(&M)"));
    msg->setObjectName(QStringLiteral("mnuMsg"));
    mnuMsgInfo = msg->addAction(QStringLiteral("お知らせメッセージ不要"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpVer = help->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"));
    mnuDispEditHide->setObjectName(QStringLiteral("mnuDispEditHide"));
    mnuDispTop->setObjectName(QStringLiteral("mnuDispTop"));
    mnuMsgInfo->setObjectName(QStringLiteral("mnuMsgInfo"));
    mnuHelpVer->setObjectName(QStringLiteral("mnuHelpVer"));
    // A checkable action switches its tick before the handler runs.
    for (QAction* a : {mnuDispEditHide, mnuDispTop, mnuMsgInfo})
        a->setCheckable(true);
    connect(mnuDispEditHide, &QAction::triggered, this, &frmMain::mnuDispEditHide_Click);
    connect(mnuDispTop, &QAction::triggered, this, &frmMain::mnuDispTop_Click);
    connect(mnuHelpVer, &QAction::triggered, this, &frmMain::mnuHelpVer_Click);
}

void frmMain::SetOuterSize(int widthTwips, int heightTwips) {
    const QSize client(TwipsToPx(widthTwips - DecorationWidth), TwipsToPx(heightTwips - DecorationHeight));
    centralWidget()->setFixedSize(client);
    setFixedSize(client.width(), client.height() + menuBar()->sizeHint().height());
}

void frmMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (FirstActivate)
        Form_Activate();
}

void frmMain::Form_Activate() {
    if (!FirstActivate)
        return;
    filSelFile->setFolder(DataPath, QStringLiteral("*.dat"));
    filRegFile->setFolder(DataPath, QStringLiteral("*.dat"));
    LoadKoumokuList();
    for (int i = 0; i < 3; ++i)
        ClearGazou(i);
    cboWakuHaba->clear();
    for (const WakuHabaEntry& e : WakuHabaTable())
        cboWakuHaba->addItem(e.Name);
    cboWakuHaba->setCurrentIndex(DefaultWakuHabaIndex);
    SavedWakuHaba.clear();
    SavedKoumoku.fill(QString());
    KeepAsSaved();
    FirstActivate = false;
}

void frmMain::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    if (!(windowState() & Qt::WindowMinimized) && WasMinimized) {
        if (mnuDispTop->isChecked())
            Platform().setTopMost(this, true);
        WasMinimized = false;
    }
    if (windowState() & Qt::WindowMinimized)
        WasMinimized = true;
}

void frmMain::vscrNaiyou_Change(int value) { fraNaiyou->move(0, -TwipsToPx(value)); }

void frmMain::cmdEnd_Click() { close(); }

void frmMain::closeEvent(QCloseEvent* e) {
    if (ConfirmClose())
        e->accept();
    else
        e->ignore();
}

void frmMain::mnuDispEditHide_Click() {
    const bool compact = mnuDispEditHide->isChecked();
    fraEdit->setVisible(!compact);
    fraRegFile->setVisible(!compact);
    fraProc->setVisible(!compact);
    fraProc2->setVisible(compact);
    if (compact)
        SetOuterSize(CompactWidth, CompactHeight);
    else
        SetOuterSize(FullWidth, FullHeight);
}

void frmMain::mnuDispTop_Click() { Platform().setTopMost(this, mnuDispTop->isChecked()); }

void frmMain::mnuHelpVer_Click() {
    SplashMode = false;
    frmVer about(this);
    ShowModalForm(&about);
}

bool frmMain::NoticesOff() const { return mnuMsgInfo->isChecked(); }

void frmMain::ShowModalForm(QDialog* window) {
    if (mnuDispTop->isChecked())
        Platform().setTopMost(window, true);
    window->exec();
    if (mnuDispTop->isChecked())
        Platform().setTopMost(this, true);
}

void frmMain::KeepEditTexts(bool keep) {
    if (keep) {
        SavedWakuHaba = cboWakuHaba->currentText();
        for (int r = 1; r <= 9; ++r)
            SavedKoumoku[size_t(r)] = cboKoumoku[size_t(r)]->currentText();
    } else {
        SetWakuHabaText(SavedWakuHaba);
        for (int r = 1; r <= 9; ++r)
            cboKoumoku[size_t(r)]->setEditText(SavedKoumoku[size_t(r)]);
    }
}

void frmMain::SetWakuHabaText(const QString& name) {
    const int i = cboWakuHaba->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A name that is not in the list selects "細".
    cboWakuHaba->setCurrentIndex(i >= 0 ? i : DefaultWakuHabaIndex);
}

void frmMain::LoadKoumokuList() {
    const QStringList names = MasterNameList(MasterFile);
    for (int r = 1; r <= 9; ++r) {
        QComboBox* c = cboKoumoku[size_t(r)];
        c->clear();
        c->addItems(names);
        c->setCurrentIndex(-1);
        c->clearEditText();
    }
}

void frmMain::Notice(const QString& text) {
    if (!NoticesOff())
        Platform().notice(this, text);
}

void frmMain::Warn(const QString& text, QWidget* focus) {
    Platform().warning(this, text, WarningCaption);
    if (focus)
        FocusControl(focus);
}

void frmMain::FocusControl(QWidget* w) {
    // A row control below the viewport scrolls into view first.
    for (int r = 1; r <= 9; ++r) {
        if (w == cboKoumoku[size_t(r)] || w == txtNaiyou[size_t(r)] ||
            w == lblKoumokuColor[size_t(r)] || w == lblNaiyouColor[size_t(r)]) {
            const int top = RowTop(r);
            const int v = vscrNaiyou->value();
            if (top < v || top + RowHeight > v + 4815)
                vscrNaiyou->setValue(std::min(top - 120, vscrNaiyou->maximum()));
        }
    }
    w->setFocus(Qt::OtherFocusReason);
}

QString frmMain::ReferencePath() const { return DataPath + u'/' + filSelFile->selectedName(); }
QString frmMain::RegistrationPath() const { return DataPath + u'/' + filRegFile->selectedName(); }
