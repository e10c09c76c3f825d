#pragma once

#include "interchange/BankReport.h"

#include <QString>
#include <optional>

class Connection;

// Writes the questions of a theme's table, in ID order, to a Moodle XML file under a category of
// the theme's title. The file appears whole or not at all: a cancel (progress answering false) or
// a failure leaves any earlier file of that name as it was. A question that Moodle could not take
// (fewer than two answers, no right answer, a right answer without text) is listed in the report.
BankReport exportTheme(Connection &connection, const QString &tableName, const QString &title,
                       const QString &filePath, const BankProgress &progress = {});

// The catalogue row of a theme named by its table name (any letter case) or its exact title.
struct ThemeName {
    QString table;
    QString title;
};
std::optional<ThemeName> findTheme(Connection &connection, const QString &tableOrTitle);
