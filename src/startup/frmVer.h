#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The version window: a splash at start-up (SplashMode), the about box from
// the Help menu.
class frmVer : public QDialog {
    Q_OBJECT
public:
    explicit frmVer(QWidget* parent);

    QLabel* lblTitle;
    QLabel* lblName;
    QLabel* lblURL;
    QLabel* lblVer;
    QPlainTextEdit* txtHistory;
    QPushButton* cmdClose;

    static constexpr int Width = 6720, SplashHeight = 1545, AboutHeight = 5145;

public Q_SLOTS:
    void lblURL_Click();
    void cmdClose_Click();

protected:
    void paintEvent(QPaintEvent* e) override; // shpFrame
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
};
