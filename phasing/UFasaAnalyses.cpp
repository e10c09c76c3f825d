// The workbench's analyses: each reads its page's fields and redraws the page's picture.
#include "phasing/UFasa.h"

#include "phasing/DrawSurface.h"
#include "phasing/DrawingState.h"
#include "phasing/ZeroSequencePhasing.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

QString fieldText(const QWidget *window, const char *name)
{
    return window->findChild<QLineEdit *>(QLatin1String(name))->text();
}

bool ticked(const QWidget *window, const char *name)
{
    return window->findChild<QCheckBox *>(QLatin1String(name))->isChecked();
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
    drawZeroSequencePhasing(DrawSurface3, inputs);
}

void TFFasa::MTZFaza()
{
}

void TFFasa::DZ_EPZ()
{
}

void TFFasa::DZ_SHE()
{
}

void TFFasa::RMOP()
{
}
