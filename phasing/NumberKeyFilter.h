#pragma once

#include <QObject>

// Lets only digits, "-" and "." be typed into a number field; other printable keys are dropped with a beep.
// Editing and navigation keys pass. It looks at single keys, so a field may still hold "1-2".
class NumberKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static bool isAccepted(const QString &typed);

signals:
    void refused();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
