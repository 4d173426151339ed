#pragma once

#include <QString>

namespace pdv {

// The program's version, the project version the build was configured with
// (CMake's project()), e.g. "0.1.0".
QString programVersion();

} // namespace pdv
