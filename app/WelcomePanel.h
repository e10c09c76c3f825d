#pragma once

#include <QWidget>

// The welcome picture: a stretched drawing with the program's title written twice, black under
// white, and the dates of the editions. A click on it, or Enter or Space while it has the focus, is
// the start click of a run.
class WelcomePicture : public QWidget {
    Q_OBJECT
public:
    explicit WelcomePicture(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
