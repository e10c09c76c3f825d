#pragma once

#include <QWidget>

class QFrame;

// The splash window: shown while the program starts and as the about box. A click closes it.
class TFZastav : public QWidget {
    Q_OBJECT
public:
    explicit TFZastav(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *Panel1;
};
