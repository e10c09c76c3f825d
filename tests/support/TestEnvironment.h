#pragma once

#include <QString>

// Source and build folders of the project, as CTest passes them to every test.
QString sourceDirectory();
QString binaryDirectory();
