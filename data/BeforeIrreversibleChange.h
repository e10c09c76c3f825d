#pragma once

#include <QString>
#include <functional>

// Work whose mistakes cannot be taken back (deleting a theme, importing into an existing theme)
// calls beforeIrreversibleChange first; the program sets a hook there that makes an automatic
// backup copy. The hook reports its own failures and never throws: the work goes on regardless.
using IrreversibleChangeHook = std::function<void(const QString &what)>;
void setBeforeIrreversibleChange(IrreversibleChangeHook hook);
void beforeIrreversibleChange(const QString &what);
