/*
 * Keeps one TestRecord, built on first call, for all callers.
 */
#include "testing/TestRecord.h"

TestRecord &testRecord()
{
    static TestRecord record;
    return record;
}
