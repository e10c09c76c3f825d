#pragma once

#include <QObject>

// Checks of the data layer that must hold both on the embedded engine and through a Firebird
// server: test_data_layer runs them on files, test_server through a server it starts
// (TestDatabase::useServer).
class DataLayerChecks : public QObject {
    Q_OBJECT

private slots:
    void russianTextRoundTrip_data();
    void russianTextRoundTrip();
    void binaryBlobRoundTrip();
    void textIsCutToColumnWidth_data();
    void textIsCutToColumnWidth();
    void textOutsideWindows1251IsRefused_data();
    void textOutsideWindows1251IsRefused();
    void rowConditionSelectsThoseQuestionsInIdOrder();
    void oneOfTwoIdenticalRowsChanges_data();
    void oneOfTwoIdenticalRowsChanges();
    void blobsAreReadOnlyForRowsThatBecomeCurrent();
    void secondSeatNeverOverwritesUnseen_data();
    void secondSeatNeverOverwritesUnseen();
    void rowDeletedByAnotherSeat_data();
    void rowDeletedByAnotherSeat();
    void editStartReadsNoBlobOfAnUnchangedRow_data();
    void editStartReadsNoBlobOfAnUnchangedRow();
    void lockedRowFailsAtOnceAndNothingIsLost();
    void refusedChangeLeavesTheRowUnlocked_data();
    void refusedChangeLeavesTheRowUnlocked();
    void tableNameThatIsNotPlainNeverReachesServer_data();
    void tableNameThatIsNotPlainNeverReachesServer();
};
