#pragma once

#include <QDialog>

#include <QList>
#include <utility>

struct ParticularLimit;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Registration of a participant: particulars, the number of questions and the time limit.
// "Продолжить" checks the settings, draws the questions and leaves the row condition in the test
// record for the main window; the main window reads outcome() after the window closed.
class TFRegistr : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Closed, Cancelled, Continued };

    explicit TFRegistr(const QString &themeText, QWidget *parent = nullptr);
    Outcome outcome() const { return m_outcome; }

    void HelpClick();
    void ContinueClick();
    void CancelClick();

    QLineEdit *surnameEdit;
    QLineEdit *givenNameEdit;
    QLineEdit *patronymicEdit;
    QLineEdit *placeOfWorkEdit;
    QLineEdit *positionEdit;
    QLineEdit *themeBox;
    QLineEdit *countEdit;
    QLineEdit *timeEdit;
    QCheckBox *timeLimitBox;
    QLineEdit *registrationNumberBox;
    QPushButton *helpButton;
    QPushButton *continueButton;
    QPushButton *cancelButton;

private:
    void buildLayout();
    QList<std::pair<QLineEdit *, const ParticularLimit *>> particularLimits() const;
    void FormShow(const QString &themeText);

    Outcome m_outcome = Outcome::Closed;
};
