#pragma once

#include <QStringList>
#include <QWidget>

class QPrinter;
class QPushButton;
class QLabel;
class QTextEdit;

// The protocol of the latest test, composed once when the window opens; it can be printed or
// saved as an RTF document. Not modal; it frees itself when closed.
class TFOthtot : public QWidget {
    Q_OBJECT
public:
    explicit TFOthtot(QWidget *parent = nullptr);
    // The protocol of a stored test, as the journal reprints it.
    TFOthtot(const QStringList &lines, QWidget *parent);

    const QStringList &lines() const { return m_lines; }
    // A line under the protocol about its test's way into the journal; empty hides it.
    void setRecordingNote(const QString &text);

    void FileClick();     // "Фаил": the save dialog, then save()
    void PrinterClick();  // "Принтер": the print dialog, then print()
    // Writes the protocol as RTF under the chosen name (".rtf" added unless it ends in it), asking
    // before overwriting. Returns the file name written, or an empty text when nothing was written.
    QString save(const QString &chosenName);
    // Each line with seven blanks before it, in the font of the text box; new pages as needed.
    void print(QPrinter &printer);

    QTextEdit *RichEdit1;
    QLabel *recordingNote;
    QPushButton *fileButton;
    QPushButton *printerButton;
    QPushButton *closeButton;

private:
    void FormCreate();
    void showLines(const QStringList &lines);

    QStringList m_lines;
};

// The chosen name with ".rtf" appended once.
QString protocolFileName(const QString &chosenName);
