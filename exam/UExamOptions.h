#pragma once

#include "domain/ExamOptions.h"

#include <QDialog>

class Connection;
class QCheckBox;
class QPushButton;

// "Параметры тестирования": how tests are given on every seat. Opened while editing is unlocked;
// shows the stored options and stores them with "ОК" (the window stays open when that fails).
class TFExamOptions : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 175;

    TFExamOptions(Connection &connection, QWidget *parent = nullptr);

    void OkClick();

    QCheckBox *ShuffleBox;
    QCheckBox *SeveralBox;
    QPushButton *HelpButton;
    QPushButton *OkButton;
    QPushButton *CancelButton;

private:
    Connection &m_connection;
};
