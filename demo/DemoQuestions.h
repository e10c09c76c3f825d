#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The question banks of the demo database.
struct DemoQuestion {
    QString text;
    QStringList answers;      // four
    QList<int> rightAnswers;  // 1 .. 4
    QString author;
    QByteArray picture;       // BMP byte image; when present the question is shown as its picture
};

struct DemoTheme {
    QString table;  // question table, a plain identifier
    QString title;
    QList<DemoQuestion> questions;
};

// The default theme first.
QList<DemoTheme> demoThemes();
