#pragma once

#include <QString>
#include <optional>

// What the registration window asks for, as typed.
struct TestSettingsInput {
    QString countText;      // "Количество вопросов:"
    QString minutesText;    // "Время тестирования (мин):"
    bool timeLimitApplies = false;
};

struct TestSettings {
    int questionCount = 0;
    int timeLimitMinutes = 0;
    bool timeLimitApplies = false;
};

// Either the settings or a message in Russian that names the field at fault.
struct TestSettingsCheck {
    std::optional<TestSettings> settings;
    QString message;
};

// A count and a time must be whole numbers, not negative and within 32 bits; a time limit that
// applies must be at least 1 minute.
TestSettingsCheck checkTestSettings(const TestSettingsInput &input);
