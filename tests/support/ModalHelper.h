#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

// Runs `act` on the first modal window of type W that opens (polling, as a
// modal exec() gives the test no other hook), then stops watching. A window
// that `act` leaves open, whether a check inside it failed or it simply did
// not close it, is closed here and the test fails: the exec() that opened it
// returns, so the test ends instead of hanging until its time-out.
template <class W> void WhenModal(std::function<void(W*)> act, int timeoutMs = 30000) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, act, waited, timeoutMs] {
        *waited += 10;
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w && *waited <= timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (!w)
            return;
        act(w);
        if (QApplication::activeModalWidget() != w || !w->isVisible())
            return;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
        if (!QTest::currentTestFailed())
            QTest::qFail("the modal window was left open", __FILE__, __LINE__);
    });
    timer->start(10);
}
