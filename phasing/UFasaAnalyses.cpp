// The workbench's analyses: each reads its page's fields and redraws the page's picture.
#include "phasing/UFasa.h"

#include "phasing/DrawSurface.h"
#include "phasing/DrawingState.h"
#include "phasing/EpzPhasing.h"
#include "phasing/MtzPhasing.h"
#include "phasing/PhasingFields.h"
#include "phasing/RmopPhasing.h"
#include "phasing/ShePhasing.h"
#include "phasing/ZeroSequencePhasing.h"

#include <QLabel>

namespace {

// The names come in pairs of magnitude and angle for phases A, B and C, the order in which
// currentGroup creates the fields. The texts are passed on as typed, without conversion.
CurrentFields currentFields(const QWidget *window, const PhaseFieldNames &names)
{
    return {fieldText(window, names[0]), fieldText(window, names[1]), fieldText(window, names[2]),
            fieldText(window, names[3]), fieldText(window, names[4]), fieldText(window, names[5])};
}

// Follows the same pairing as currentFields; voltageGroup creates the fields in this order.
VoltageFields voltageFields(const QWidget *window, const PhaseFieldNames &names)
{
    return {fieldText(window, names[0]), fieldText(window, names[1]), fieldText(window, names[2]),
            fieldText(window, names[3]), fieldText(window, names[4]), fieldText(window, names[5])};
}

} // namespace

// Collects the inputs by object name from the whole window, draws the picture and puts the
// returned basis into words under it. The other analyses follow the same pattern with their own
// fields.
void TFFasa::TZNPFaza()
{
    ZeroSequenceInputs inputs;
    const AnalysisPageFields &fields = PhasingFields::ZeroSequence;
    inputs.currents = currentFields(this, fields.currents);
    inputs.polarityReversed = ticked(this, fields.polarityReversed);
    inputs.sensitivityAngle = fieldText(this, fields.sensitivityAngle);
    // The number comes from the shared state, where drawing a scheme leaves it, not from the
    // read-only field on the page. PageControl4Change therefore redraws the scheme before it gets
    // here.
    inputs.schemeNumber = phasingState().SchemeNumber;
    showVerdict(DrawSurface3, drawZeroSequencePhasing(DrawSurface3, inputs));
}

void TFFasa::MTZFaza()
{
    MtzInputs inputs;
    const AnalysisPageFields &fields = PhasingFields::Overcurrent;
    inputs.currents = currentFields(this, fields.currents);
    inputs.polarityReversed = ticked(this, fields.polarityReversed);
    inputs.sensitivityAngle = fieldText(this, fields.sensitivityAngle);
    // The choices are looked up by object name, so renaming a radio group in the page builder also
    // requires a change here.
    inputs.scheme = chosenItem(this, "RadioGroup11");
    inputs.relay = chosenItem(this, "RadioGroup12");
    showVerdict(DrawSurface4, drawMtzPhasing(DrawSurface4, inputs));
}

void TFFasa::DZ_EPZ()
{
    EpzInputs inputs;
    const AnalysisPageFields &fields = PhasingFields::Epz;
    inputs.voltages = voltageFields(this, fields.voltages);
    inputs.currents = currentFields(this, fields.currents);
    inputs.polarityReversed = ticked(this, fields.polarityReversed);
    inputs.sensitivityAngle = fieldText(this, fields.sensitivityAngle);
    // The item index is passed on unchanged, and the group lists the phases as C, B, A.
    inputs.feedingPhase = chosenItem(this, "RadioGroup13");
    showVerdict(DrawSurface5, drawEpzPhasing(DrawSurface5, inputs));
}

void TFFasa::DZ_SHE()
{
    SheInputs inputs;
    const AnalysisPageFields &fields = PhasingFields::She;
    inputs.voltages = voltageFields(this, fields.voltages);
    inputs.currents = currentFields(this, fields.currents);
    inputs.polarityReversed = ticked(this, fields.polarityReversed);
    inputs.sensitivityAngle = fieldText(this, fields.sensitivityAngle);
    // The item order must match the LineVoltage values in the drawing code: 0 for A-B, 1 for B-C,
    // 2 for C-A.
    inputs.lineVoltage = chosenItem(this, "RadioGroup14");
    showVerdict(DrawSurface6, drawShePhasing(DrawSurface6, inputs));
}

// The one analysis with voltages that has no radio choice; the measured values, the polarity and
// the angle are its whole input.
void TFFasa::RMOP()
{
    RmopInputs inputs;
    const AnalysisPageFields &fields = PhasingFields::Rmop;
    inputs.voltages = voltageFields(this, fields.voltages);
    inputs.currents = currentFields(this, fields.currents);
    inputs.polarityReversed = ticked(this, fields.polarityReversed);
    inputs.sensitivityAngle = fieldText(this, fields.sensitivityAngle);
    showVerdict(DrawSurface7, drawRmopPhasing(DrawSurface7, inputs));
}

void TFFasa::showVerdict(DrawSurface *picture, const VerdictBasis &basis)
{
    // The picture must have been given a label by addVerdictText in the constructor; for another
    // surface the lookup yields a null pointer.
    verdictTexts.value(picture)->setText(judge(basis).lines().join(u'\n'));
}
