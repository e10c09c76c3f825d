/*
 * Keeps one process-wide hook and runs it before irreversible work; with none set, nothing
 * happens.
 */
#include "data/BeforeIrreversibleChange.h"

namespace {
IrreversibleChangeHook &installed()
{
    static IrreversibleChangeHook hook;
    return hook;
}
}

void setBeforeIrreversibleChange(IrreversibleChangeHook hook)
{
    installed() = std::move(hook);
}

void beforeIrreversibleChange(const QString &what)
{
    if (installed())
        installed()(what);
}
