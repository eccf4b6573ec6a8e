#pragma once

#include <QColor>
#include <QWidget>

// A frame with an etched border and a coloured caption, children placed in
// its own coordinates (the caption lies inside its top edge).
class Frame : public QWidget {
    Q_OBJECT
public:
    Frame(const QString& caption, const QColor& captionColor, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString caption_;
    QColor color_;
};
