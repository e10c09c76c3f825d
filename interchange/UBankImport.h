#pragma once

#include "interchange/BankImport.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Импорт вопросов (Moodle XML)": where the questions of the chosen file go, a new theme (table
// name and title under the rules of the themes window, the file's last category proposed as the
// title) or the end of the current theme.
class TFBankImport : public QDialog {
    Q_OBJECT
public:
    TFBankImport(const QString &filePath, const QString &currentTable, const QString &currentTitle,
                 QWidget *parent = nullptr);

    ImportTarget target() const;
    void ImportBtnClick();  // accepts when the entries are sound, else says what is wrong
    void HelpBtnClick();

    QLineEdit *FileEdit;
    QRadioButton *NewThemeRadio;
    QRadioButton *AppendRadio;
    QLineEdit *TableEdit;
    QLineEdit *TitleEdit;
    QPushButton *HelpBtn;
    QPushButton *ImportBtn;
    QPushButton *CancelBtn;

private:
    void followChoice();

    QString m_currentTable;
    QString m_currentTitle;
};

// Help topic of the import window.
inline constexpr int BankImportHelpTopic = 190;
