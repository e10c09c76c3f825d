#include "support/DataLayerChecks.h"

#include <QTest>

// The shared data-layer checks on database files opened by the embedded engine.
QTEST_GUILESS_MAIN(DataLayerChecks)
