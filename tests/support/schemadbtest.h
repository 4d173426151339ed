#pragma once

#include "dbtest.h"

namespace pdv::test {

// A fresh database holding the program's whole schema, the fixed rows and
// the configuration row of terminal 1.
class SchemaDbTest : public DbTest {
protected:
    void SetUp() override;
};

} // namespace pdv::test
