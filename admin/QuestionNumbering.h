#pragma once

class Dataset;

// Numbers the questions of a view 1..N in the view's order, writing only the rows whose number
// changes (after a delete: the rows behind the deleted one). All rows change together: a failure
// leaves every stored number as it was, the view shows what is stored, and the error is thrown.
void renumberQuestions(Dataset &questions);
