#include "widgets/UnpostedChange.h"

#include "data/Dataset.h"
#include "widgets/ErrorBox.h"
#include "widgets/OrderlyShutdown.h"

#include <QMessageBox>
#include <QtDebug>

bool settleUnpostedChange(QWidget *parent, Dataset *dataset, const QString &question)
{
    if (!dataset || !dataset->isActive())
        return true;
    const Dataset::State state = dataset->state();
    if (state != Dataset::State::Edit && state != Dataset::State::Insert)
        return true;
    if (!dataset->isModified())  // nothing typed: nothing to lose
        return runStep(parent, [&] { dataset->cancel(); });
    if (shutdownRequested()) {
        // Nobody is there to answer: what was typed is kept, as a move to another row would keep it.
        if (!runStep(parent, [&] { dataset->post(); }))
            dataset->cancel();
        return true;
    }
    const auto answer = QMessageBox::question(parent, applicationTitle(), question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return runStep(parent, [&] { dataset->post(); });
    if (answer == QMessageBox::No)
        return runStep(parent, [&] { dataset->cancel(); });
    return false;
}
