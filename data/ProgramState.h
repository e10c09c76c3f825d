#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "data/DataLocation.h"
#include "data/Schema.h"

enum class WorkMode { Start, View, Learning, Testing };

// Variables shared by the windows for the whole run (the test record is testing/TestRecord.h).
struct ProgramState {
    QString programDirectory;  // with a trailing separator
    DataLocation dataLocation;  // set by start-up; empty: settings and database beside the program directory
    QString currentQuestionTable = DefaultQuestionTable;
    QString currentThemeTitle = DefaultThemeTitle;
    qint32 questionCount = 0;
    WorkMode workMode = WorkMode::Start;
    bool editingUnlocked = false;
    // On a classroom seat: the editor's server password while editing is unlocked, kept in memory only.
    std::optional<QString> editorPassword;

    void lockEditing()
    {
        editingUnlocked = false;
        editorPassword.reset();
    }
    QString lastGeneratedId;
    QString startDate;
};

// The one instance of the program.
ProgramState &programState();
