#pragma once

#include "data/Settings.h"

#include <QDialog>
#include <memory>

class Connection;
class Dataset;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Пароль БД": the only place that unlocks editing of the database, and where the editing password
// is changed. Every opening locks editing until the right password is entered in it.
class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget *parent = nullptr);
    ~TPasswordDlg() override;  // closes the password table and the own connection, which commits

    // Shows a new dialog modally; returns whether editing is unlocked after it closed.
    static bool ask(QWidget *parent);

    bool confirmed() const { return m_confirmed; }

    void OKBtnClick();      // "Ввод"
    void CancelBtnClick();  // "Отмена"

    QLabel *Label1;
    QLineEdit *Password;
    QPushButton *OKBtn;
    QCheckBox *CheckBox1;
    QPushButton *CancelBtn;

    void done(int result) override;  // every way of closing ends here

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    QString storedPassword() const;  // first row of PSWRD; empty when there is none
    void storeNewPassword(const QString &candidate);
    void releaseDatabase();

    std::unique_ptr<Connection> m_connection;
    Dataset *m_passwords = nullptr;
    bool m_confirmed = false;
    Settings m_seat;  // the settings as the dialog opened, with editing locked
};

// The message of a wrong password, blanks as the program always showed it.
QString wrongPasswordMessage();
