#include "frmVer.h"

#include "rules/HtmlBuilder.h"
#include "platform/Platform.h"
#include "platform/Twips.h"
#include "shared/VersionInfo.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

frmVer::frmVer(const AppContext& app, Mode mode, QWidget* parent)
    : QDialog(parent), SplashMode(mode == Mode::Splash) {
    Form_Load(app);
}

void frmVer::Form_Load(const AppContext& app) {
    setObjectName(QStringLiteral("frmVer"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"));
    // No border or title bar; as a splash it stays out of the taskbar too.
    setWindowFlags((SplashMode ? Qt::SplashScreen : Qt::Dialog) | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 224, 192));
    setPalette(p);

    lblTitle = new QLabel(app.AppTitle, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(Gothic(18));
    Place(lblTitle, 240, 180, 5415, 435);

    lblName = new QLabel(QString(MakeNameBlock(ThisBuild())).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setFont(Gothic(9));
    lblName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(lblName, 480, 600, 5175, 615);

    lblURL = new QLabel(HomePageUrl, this);
    lblURL->setObjectName(QStringLiteral("lblURL"));
    QFont link = Gothic(9);
    link.setUnderline(true);
    lblURL->setFont(link);
    QPalette lp = lblURL->palette();
    lp.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblURL->setPalette(lp);
    lblURL->move(TwipsToPx(2400), TwipsToPx(1200));
    lblURL->adjustSize();
    lblURL->setCursor(Qt::PointingHandCursor);
    lblURL->installEventFilter(this);

    lblVer = new QLabel(app.AppVersion, this);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblVer->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblVer->setFont(PGothic(15.75, true));
    Place(lblVer, 4560, 1440, 1890, 315);

    txtHistory = new QPlainTextEdit(this);
    txtHistory->setObjectName(QStringLiteral("txtHistory"));
    txtHistory->setReadOnly(true);
    txtHistory->setFont(Gothic(9));
    txtHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Place(txtHistory, 240, 1800, 6255, 2655);

    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    Place(cmdClose, 2640, 4560, 1455, 495);
    connect(cmdClose, &QPushButton::clicked, this, &frmVer::cmdClose_Click);

    if (SplashMode) {
        cmdClose->setEnabled(false);
        setFixedSize(TwipsToPx(Width), TwipsToPx(SplashHeight));
    } else {
        SetTextOf(txtHistory, app.HistoryText);
        cmdClose->setEnabled(true);
        setFixedSize(TwipsToPx(Width), TwipsToPx(AboutHeight));
    }
}

void frmVer::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter p(this);
    QPen pen(QColor(0, 0, 255));
    const int w = 5;
    pen.setWidth(w);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.drawRect(rect().adjusted(w / 2, w / 2, -(w + 1) / 2, -(w + 1) / 2));
}

bool frmVer::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lblURL && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        lblURL_Click();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void frmVer::lblURL_Click() { Platform().openUrl(QUrl(lblURL->text())); }

void frmVer::cmdClose_Click() { close(); }
