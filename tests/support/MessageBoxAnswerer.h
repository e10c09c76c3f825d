#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

// While it lives, every message box that comes up modally is answered with the button and its
// text is kept, so that handlers which ask or report can run inside a test.
class MessageBoxAnswerer : public QObject {
    Q_OBJECT
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok);
    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }
    const QStringList &texts() const { return m_texts; }

private:
    void answerOpenBox();
    QMessageBox::StandardButton m_answer;
    QStringList m_texts;
    QTimer m_timer;
};
