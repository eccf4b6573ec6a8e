// The floor of start-up: a bare Qt Widgets window with a menu bar, the size
// of the program's main window, shown and left to the event loop. Timed
// with shown_hook, as the program is.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("表示(&V)"))->addAction(QStringLiteral("編集領域を隠す"));
    w.menuBar()->addMenu(QStringLiteral("メッセージ(&M)"))->addAction(QStringLiteral("お知らせ"));
    w.menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"))->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"));
    w.setCentralWidget(new QLabel(QStringLiteral("ころぽっと")));
    // The main window's client area at 96 dpi, and its menu bar above it.
    const QSize client(768, 641);
    w.centralWidget()->setFixedSize(client);
    w.setFixedSize(client.width(), client.height() + w.menuBar()->sizeHint().height());
    w.show();
    return app.exec();
}
