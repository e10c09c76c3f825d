#pragma once

class Connection;
struct TestResult;

// Puts a test into the journal as it stands, past the recording procedure and its judging, and
// counts it: for journals whose contents a test makes up (filters, totals, statistics, reprints).
// Sets result.id; commits.
void insertJournalTest(Connection &connection, TestResult &result);
