#pragma once

#include <QString>

// A Moodle XML bank of multiple-choice questions on relay protection, one in pictureEvery with a
// picture of about 50 KB as PNG (pictureBytes: the size of one).
void writeBankFile(const QString &path, int questions, int pictureEvery, qint64 &pictureBytes);
