#pragma once

#include "app/FirstStart.h"
#include "data/DataLocation.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Asked at start-up when no database is found: the demo database, an empty one, or an existing file.
// The choice goes into the settings file; nothing is created before "Продолжить".
class FirstStartDialog : public QDialog {
    Q_OBJECT
public:
    FirstStartDialog(const DataLocation &location, const QString &proposedPath, QWidget *parent = nullptr);

    FirstStartChoice choice() const;
    // Shown after the database could not be opened (the error box said why), instead of "not found".
    void setRefusedDatabase(const QString &database);
    // The location of the run after the choice (the override is set when the settings could not be written).
    const DataLocation &location() const { return m_location; }

    QLabel *intro;
    QRadioButton *demoChoice;
    QRadioButton *emptyChoice;
    QRadioButton *existingChoice;
    QLineEdit *pathEdit;
    QPushButton *browseButton;
    QLineEdit *passwordEdit;
    QLineEdit *passwordAgainEdit;
    QPushButton *helpButton;
    QPushButton *continueButton;
    QPushButton *quitButton;

public slots:
    void ContinueClick();
    void BrowseClick();
    void HelpClick();

private:
    void choiceChanged();

    DataLocation m_location;
    QString m_proposedPath;
};
