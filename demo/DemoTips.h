#pragma once

#include <QByteArray>
#include <QList>

// The tips of the demo database as RTF documents, in the order of their numbers.
QList<QByteArray> demoTips();
