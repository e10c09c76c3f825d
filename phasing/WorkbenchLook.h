#pragma once

#include <QColor>

// The workbench's colours: navy text, maroon for what stands out (page titles, the analysis button).
inline const QColor WorkbenchNavy(0, 0, 128);
inline const QColor WorkbenchMaroon(128, 0, 0);
