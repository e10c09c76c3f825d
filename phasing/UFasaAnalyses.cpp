// The workbench's analyses: each reads its page's fields and redraws the page's picture.
#include "phasing/UFasa.h"

#include "phasing/DrawSurface.h"
#include "phasing/DrawingState.h"
#include "phasing/EpzPhasing.h"
#include "phasing/MtzPhasing.h"
#include "phasing/RmopPhasing.h"
#include "phasing/ShePhasing.h"
#include "phasing/ZeroSequencePhasing.h"
#include "widgets/RadioGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <array>

namespace {

QString fieldText(const QWidget *window, const char *name)
{
    return window->findChild<QLineEdit *>(QLatin1String(name))->text();
}

bool ticked(const QWidget *window, const char *name)
{
    return window->findChild<QCheckBox *>(QLatin1String(name))->isChecked();
}

// Magnitude and angle fields of phases A, B and C, in that order.
using PhaseFieldNames = std::array<const char *, 6>;

CurrentFields currentFields(const QWidget *window, const PhaseFieldNames &names)
{
    return {fieldText(window, names[0]), fieldText(window, names[1]), fieldText(window, names[2]),
            fieldText(window, names[3]), fieldText(window, names[4]), fieldText(window, names[5])};
}

VoltageFields voltageFields(const QWidget *window, const PhaseFieldNames &names)
{
    return {fieldText(window, names[0]), fieldText(window, names[1]), fieldText(window, names[2]),
            fieldText(window, names[3]), fieldText(window, names[4]), fieldText(window, names[5])};
}

int chosenItem(const QWidget *window, const char *name)
{
    return window->findChild<RadioGroup *>(QLatin1String(name))->itemIndex();
}

} // namespace

void TFFasa::TZNPFaza()
{
    ZeroSequenceInputs inputs;
    inputs.currents = {fieldText(this, "Edit66"), fieldText(this, "Edit68"), fieldText(this, "Edit69"),
                       fieldText(this, "Edit70"), fieldText(this, "Edit71"), fieldText(this, "Edit72")};
    inputs.polarityReversed = ticked(this, "CheckBox2");
    inputs.sensitivityAngle = fieldText(this, "Edit73");
    inputs.schemeNumber = phasingState().SchemeNumber;
    showVerdict(DrawSurface3, drawZeroSequencePhasing(DrawSurface3, inputs));
}

void TFFasa::MTZFaza()
{
    MtzInputs inputs;
    inputs.currents = currentFields(this, {"Edit81", "Edit82", "Edit83", "Edit84", "Edit85", "Edit86"});
    inputs.polarityReversed = ticked(this, "CheckBox4");
    inputs.sensitivityAngle = fieldText(this, "Edit78");
    inputs.scheme = chosenItem(this, "RadioGroup11");
    inputs.relay = chosenItem(this, "RadioGroup12");
    showVerdict(DrawSurface4, drawMtzPhasing(DrawSurface4, inputs));
}

void TFFasa::DZ_EPZ()
{
    EpzInputs inputs;
    inputs.voltages = voltageFields(this, {"Edit90", "Edit91", "Edit92", "Edit93", "Edit94", "Edit95"});
    inputs.currents = currentFields(this, {"Edit96", "Edit97", "Edit98", "Edit99", "Edit100", "Edit101"});
    inputs.polarityReversed = ticked(this, "CheckBox6");
    inputs.sensitivityAngle = findChild<QComboBox *>(QStringLiteral("ComboBox16"))->currentText();
    inputs.feedingPhase = chosenItem(this, "RadioGroup13");
    showVerdict(DrawSurface5, drawEpzPhasing(DrawSurface5, inputs));
}

void TFFasa::DZ_SHE()
{
    SheInputs inputs;
    inputs.voltages = voltageFields(this, {"Edit103", "Edit104", "Edit105", "Edit106", "Edit107", "Edit108"});
    inputs.currents = currentFields(this, {"Edit115", "Edit116", "Edit117", "Edit118", "Edit119", "Edit120"});
    inputs.polarityReversed = ticked(this, "CheckBox7");
    inputs.sensitivityAngle = fieldText(this, "Edit109");
    inputs.lineVoltage = chosenItem(this, "RadioGroup14");
    showVerdict(DrawSurface6, drawShePhasing(DrawSurface6, inputs));
}

void TFFasa::RMOP()
{
    RmopInputs inputs;
    inputs.voltages = voltageFields(this, {"Edit113", "Edit114", "Edit121", "Edit122", "Edit123", "Edit124"});
    inputs.currents = currentFields(this, {"Edit125", "Edit126", "Edit127", "Edit128", "Edit129", "Edit130"});
    inputs.polarityReversed = ticked(this, "CheckBox8");
    inputs.sensitivityAngle = fieldText(this, "Edit112");
    showVerdict(DrawSurface7, drawRmopPhasing(DrawSurface7, inputs));
}

void TFFasa::showVerdict(DrawSurface *picture, const VerdictBasis &basis)
{
    verdictTexts.value(picture)->setText(judge(basis).lines().join(u'\n'));
}
