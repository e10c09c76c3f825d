#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

class Connection;
class TestDatabase;
class TFTarvoIB;

// What the main window's tests set up before they open it, and read afterwards.

// Runs one statement on the connection; the transaction is left to the caller.
void runStatement(Connection &connection, const QString &sql, const QVariantList &parameters = {});

// Two more themes beside the default one; the catalogue in FAIL order is
// A_RELAY "Релейная защита трансформаторов" (3 questions), MEROVALIX1 (default), Z_AUTO "Автоматика" (2).
void addThemes(TestDatabase &db);

// One column of the MEROVALIX1 question numbered nom, read after a commit; null when there is none.
QVariant columnOf(Connection &connection, const QString &column, const QString &nom);

// Question editing without the dialog: the flag as a right password leaves it.
void startEditing(TFTarvoIB &window);
