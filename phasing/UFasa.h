#pragma once

#include "phasing/PhasingFields.h"

#include <QHash>
#include <QWidget>
#include <array>

class DrawSurface;
class NumberKeyFilter;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QTabWidget;
class QToolButton;
class RadioGroup;
struct PhasingProtocol;
struct ProtocolParticulars;
struct VerdictBasis;

// The phasing workbench: phasor diagrams of measured currents and voltages with the relay's sensitivity
// line, and the voltage-transformer open-delta schemes. Opens non-modally and frees itself on close.
class TFFasa : public QWidget {
    Q_OBJECT
public:
    explicit TFFasa(QWidget *parent = nullptr);

    // The help topic of the page being shown.
    int helpContext() const;

    // Analyses, each drawing its own page's picture from the page's fields.
    void TZNPFaza();
    void MTZFaza();
    void DZ_EPZ();
    void DZ_SHE();
    void RMOP();

    // Draws the scheme of the pressed scheme button and hands it to the zero-sequence page.
    void TR_Napr();

    // The picture of the page being shown.
    DrawSurface *shownPicture() const;
    // The verdict under the shown picture, line by line; none on the scheme page.
    QStringList shownVerdict() const;
    // The shown picture with its verdict, as it is saved and copied.
    QImage exportedPicture() const;
    // "Протокол фазировки" of the shown analysis page with the fields as they stand, without the particulars.
    PhasingProtocol phasingProtocol() const;
    // The protocol on one page of the printer; false when the printer cannot be started.
    bool printProtocol(const ProtocolParticulars &particulars, QPrinter &printer);
    bool saveProtocolAsPdf(const ProtocolParticulars &particulars, const QString &fileName);
    // Saves the shown picture with its verdict as PNG (".png" added when the name lacks it); false when it cannot be written.
    bool savePicture(const QString &fileName);

public slots:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void RadioGroup15Click();
    void PageControl4Change();
    void CheckBox2Click();
    void RadioGroup11Click();
    void RadioGroup12Click();
    void ComboBox15Change();
    void calculatorClick();
    void savePictureClick();
    void copyPictureClick();
    void protocolClick();  // context menu and Ctrl+P: the form, then the print dialog or a PDF file

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addPictureCommands();
    void addProtocolCommand();
    QWidget *buildSchemePage();
    QWidget *buildZeroSequencePage();
    QWidget *buildOvercurrentPage();
    QWidget *buildEpzPage();
    QWidget *buildShePage();
    QWidget *buildRmopPage();

    QWidget *analysisPage(const char *name, const QString &title);
    QLineEdit *numberEdit(QWidget *parent, const char *name, const QString &text, int x, int y, int width = 49);
    DrawSurface *picturePanel(QWidget *page, const char *name, int x, int y, int surfaceWidth = 408, int surfaceLeft = 2);
    // The three phases' current fields and the polarity box under them, which it returns.
    QCheckBox *currentGroup(QWidget *page, int y, const PhaseFieldNames &names, const char *checkBoxName);
    void voltageGroup(QWidget *page, int y, const PhaseFieldNames &names);
    QCheckBox *polarityBox(QWidget *parent, const char *name, int x, int y);
    QWidget *relayAngleGroup(QWidget *page, QWidget *angleField);
    void addVerdictText(DrawSurface *picture);
    void showVerdict(DrawSurface *picture, const VerdictBasis &basis);

    NumberKeyFilter *keyFilter;
    QTabWidget *PageControl;
    QTabWidget *PageControl4;
    QWidget *TabSheet8, *TabSheet9, *TabSheet11, *TabSheet12, *TabSheet13, *TabSheet14, *TabSheet15;
    RadioGroup *RadioGroup15;
    RadioGroup *RadioGroup11;
    QButtonGroup *schemeButtons;
    QLabel *Image2;
    QLineEdit *Edit76, *Edit77, *Edit78;
    QCheckBox *CheckBox4;
    QComboBox *ComboBox15;
    DrawSurface *DrawSurface1, *DrawSurface3, *DrawSurface4, *DrawSurface5, *DrawSurface6, *DrawSurface7;
    QHash<const DrawSurface *, QLabel *> verdictTexts;  // under each analysis picture
};
