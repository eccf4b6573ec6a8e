#pragma once

// What reaches stderr through Qt's messages while one of these lives.
#include <QStringList>
#include <QtGlobal>

class StderrLines {
public:
    StderrLines() {
        heard().clear();
        previous_ = qInstallMessageHandler(&Hear);
    }
    ~StderrLines() { qInstallMessageHandler(previous_); }
    StderrLines(const StderrLines&) = delete;
    StderrLines& operator=(const StderrLines&) = delete;
    static QStringList& heard() {
        static QStringList lines;
        return lines;
    }

private:
    static void Hear(QtMsgType, const QMessageLogContext&, const QString& text) {
        heard().append(text);
    }
    QtMessageHandler previous_;
};
