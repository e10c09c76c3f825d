#pragma once

#include <QString>

class Dataset;
class QWidget;

// Before a window with its own dataset closes: a row in edit or insert state is not dropped
// silently. The user is asked the question with Yes, No and Cancel: Yes posts, No discards, Cancel
// keeps the window. True when the window may close (also when nothing was pending); false after
// Cancel or a post that failed (its error already shown). On a termination signal the change is
// posted without asking.
bool settleUnpostedChange(QWidget *parent, Dataset *dataset, const QString &question);
