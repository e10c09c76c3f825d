#pragma once

#include "phasing/PhasingProtocol.h"

#include <QDialog>

class QLineEdit;

// The form before a phasing protocol: object, connection, panel and the person checking.
// Closes with Printer (print dialog next) or Pdf (a file name next); Escape or "Отмена" rejects.
class TPhasingProtocolDlg : public QDialog {
    Q_OBJECT
public:
    enum Output { Printer = 1, Pdf = 2 };

    explicit TPhasingProtocolDlg(const ProtocolParticulars &particulars, QWidget *parent = nullptr);

    ProtocolParticulars particulars() const;

public slots:
    void PrintClick();
    void PdfClick();
    void HelpClick();

private:
    QLineEdit *field(const char *name, const QString &text);

    QLineEdit *objectEdit, *connectionEdit, *panelEdit, *checkedByEdit;
};

// Help topic of the protocol form.
inline constexpr int ProtocolHelpContext = 270;
