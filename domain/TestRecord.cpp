/*
 * Shares one record, created on the first call, by reference with all callers.
 */
#include "domain/TestRecord.h"

TestRecord &testRecord()
{
    static TestRecord record;
    return record;
}
