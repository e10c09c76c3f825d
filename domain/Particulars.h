#pragma once

#include <QString>

// Who took a test: the registration takes it, the test record, the journal and the protocol keep it.
struct Participant {
    QString surname, givenName, patronymic, placeOfWork, position;
};

// The participant's particulars as the registration window takes them and the results journal
// keeps them: the label and the most characters each may hold.
struct ParticularLimit {
    QString label;
    int width;
};
inline const ParticularLimit SurnameLimit{QStringLiteral("Фамилия"), 64};
inline const ParticularLimit GivenNameLimit{QStringLiteral("Имя"), 64};
inline const ParticularLimit PatronymicLimit{QStringLiteral("Отчество"), 64};
inline const ParticularLimit PlaceOfWorkLimit{QStringLiteral("Место работы"), 128};
inline const ParticularLimit PositionLimit{QStringLiteral("Должность"), 128};

// Empty when the text can be recorded; otherwise why not, in Russian, naming the field and, for a
// character the database's code page cannot hold, the character.
QString particularRefusal(const ParticularLimit &limit, const QString &text);
