#pragma once

#include <QString>
#include <QStringList>

class Connection;

// The default question table and its theme.
inline const QString DefaultQuestionTable = QStringLiteral("MEROVALIX1");
inline const QString DefaultThemeTitle = QStringLiteral("Релейная защита и автоматика (Простые устройства)");
// The longest theme title the catalogue (TARVO_T.TEMA) holds.
inline constexpr int ThemeTitleWidth = 64;

// The statement that creates a question table: fifteen lines joined by "\n". The name is checked
// (plain identifier) and upper-cased first.
QString questionTableCreateStatement(const QString &tableName);

// Every statement that makes an empty database: the tables, their indexes.
QStringList schemaStatements();

// Runs schemaStatements() and commits.
void createSchema(Connection &connection);

// The catalogue row that pairs the default question table with its theme; commits.
void insertDefaultCatalogueRow(Connection &connection);
