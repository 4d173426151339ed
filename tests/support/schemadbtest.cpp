/*
 * Extends DbTest's setup by creating the schema, stopping the test fatally when creation fails.
 */
#include "schemadbtest.h"

#include "data/schema.h"

namespace pdv::test {

void SchemaDbTest::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    auto made = data::createSchema(db(), 1);
    ASSERT_TRUE(made.ok()) << made.message().toStdString();
}

} // namespace pdv::test
