// The window on a screen smaller than its fixed size: the client area goes
// into a scroll area and the window takes the room there is.
#include "editor/frmMain.h"
#include "editor/frmMainLayout.h"
#include "platform/Twips.h"
#include "rules/WindowFit.h"

#include <QMenuBar>
#include <QMoveEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

namespace {
// Known once a window manager has framed the window; until then, the frame
// that the layout's outer sizes allow for.
QMargins FrameOf(const QMainWindow* w) {
    if (const QWindow* h = w->windowHandle(); h && h->isVisible() && !h->frameMargins().isNull())
        return h->frameMargins();
    const int side = TwipsToPx(frmMainLayout::DecorationWidth) / 2;
    const int caption =
        TwipsToPx(frmMainLayout::DecorationHeight) - w->menuBar()->sizeHint().height() - side;
    return {side, std::max(side, caption), side, side};
}
} // namespace

void frmMain::FitToScreen(QSize wanted) {
    wanted_ = wanted;
    fittedFrame_ = FrameOf(this);
    const QScreen* s = screen();
    const WindowFit fit =
        s ? FitWindow(wanted, fittedFrame_, s->availableGeometry(),
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent), frameGeometry().topLeft())
          : WindowFit{wanted, false, {}};
    if (fit.scrolled && !fitArea_) {
        takeCentralWidget();
        fitArea_ = new QScrollArea;
        fitArea_->setObjectName(QStringLiteral("fitArea"));
        fitArea_->setFrameShape(QFrame::NoFrame);
        fitArea_->setWidget(client_);
        setCentralWidget(fitArea_);
        // Moved while the window shows, they would show only later.
        fitArea_->show();
        client_->show();
    } else if (!fit.scrolled && fitArea_) {
        takeCentralWidget();
        fitArea_->takeWidget();
        delete fitArea_;
        fitArea_ = nullptr;
        setCentralWidget(client_);
        client_->show();
    }
    setFixedSize(fit.client);
    if (fit.scrolled && fit.frameTopLeft != frameGeometry().topLeft())
        move(fit.frameTopLeft);
}

void frmMain::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    // A window manager tells the frame only once it has framed the window;
    // a frame other than the one allowed for calls for another fit. A move
    // by the seller keeps the frame, so the window goes where it is put.
    if (isVisible() && FrameOf(this) != fittedFrame_)
        FitToScreen(wanted_);
}
