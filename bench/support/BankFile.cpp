/*
 * Writes a synthetic question bank straight to disk, one question at a time, so that a large bank
 * needs little memory. The pictures are drawn once beforehand and reused in turn; each question
 * that carries one embeds it as base64 beside the text that refers to it.
 */
#include "support/BankFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QList>
#include <QRandomGenerator>

namespace {

// A scheme-like picture: a drawn background with noise, so that PNG cannot squeeze it below ~50 KB.
QByteArray pngPicture(int seed)
{
    // A fixed seed gives the same noise on every run, and a different one for each picture.
    QRandomGenerator random(quint32(seed + 1));
    QImage image(180, 135, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Noise of 0 to 47 goes into red and green only, and the mask wraps the sum: x 179,
            // seed 7 and noise 47 make 275, stored as 19.
            const int noise = int(random.bounded(48));
            image.setPixel(x, y, qRgb((x + seed * 7 + noise) & 0xFF, (y * 2 + noise) & 0xFF, (x ^ y) & 0xFF));
        }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

void writeBankFile(const QString &path, int questions, int pictureEvery, qint64 &pictureBytes)
{
    QList<QByteArray> pictures;
    for (int i = 0; i < 8; ++i)
        pictures << pngPicture(i);
    // Only the first picture is measured; the others may differ slightly in size.
    pictureBytes = pictures.first().size();
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
               "<question type=\"category\"><category><text>$course$/top/Релейная защита</text></category></question>\n");
    for (int i = 1; i <= questions; ++i) {
        // pictureEvery must not be zero. With 10, questions 10, 20, 30 and so on get a picture.
        const bool withPicture = i % pictureEvery == 0;
        QByteArray question = QStringLiteral(
            "<question type=\"multichoice\"><name><text>Вопрос %1</text></name>"
            "<questiontext format=\"html\"><text><![CDATA[<p>Какая защита должна действовать при коротком замыкании "
            "на линии %1, если основная защита выведена из работы?</p>%2]]></text>")
            .arg(i).arg(withPicture ? QStringLiteral("<p><img src=\"@@PLUGINFILE@@/scheme.png\" alt=\"\"></p>") : QString())
            .toUtf8();
        // The file element belongs inside questiontext, which is why that tag is closed only in
        // the next piece. Its name must match the one in the img link. With pictureEvery 10,
        // question 10 takes picture 1 and question 80 wraps round to picture 0.
        if (withPicture)
            question += "<file name=\"scheme.png\" path=\"/\" encoding=\"base64\">"
                + pictures.at((i / pictureEvery) % pictures.size()).toBase64() + "</file>";
        question += QStringLiteral(
            "</questiontext><single>true</single><shuffleanswers>true</shuffleanswers>"
            "<answer fraction=\"100\" format=\"html\"><text><![CDATA[<p>Резервная защита</p>]]></text></answer>"
            "<answer fraction=\"0\" format=\"html\"><text><![CDATA[<p>Дифференциальная защита шин</p>]]></text></answer>"
            "<answer fraction=\"0\" format=\"html\"><text><![CDATA[<p>Токовая отсечка без выдержки времени</p>]]></text></answer>"
            "<answer fraction=\"0\" format=\"html\"><text><![CDATA[<p>Никакая</p>]]></text></answer></question>\n").toUtf8();
        file.write(question);
    }
    file.write("</quiz>\n");
}

