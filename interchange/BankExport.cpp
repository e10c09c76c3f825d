#include "interchange/BankExport.h"

#include "domain/ThemeCatalogue.h"
#include "data/EngineMessages.h"
#include "data/FirebirdQuery.h"
#include "data/DatabaseError.h"
#include "data/Identifier.h"
#include "data/Statement.h"
#include "interchange/MoodleWriter.h"
#include "domain/AnswerSheet.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <deque>
#include <future>

namespace {

QByteArray pngOfBmp(const QByteArray &bmp)
{
    QImage image;
    if (!image.loadFromData(bmp))
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // zlib's fastest level: several times quicker than the default, files only slightly larger.
    QImageWriter writer(&buffer, "png");
    writer.setQuality(80);
    writer.write(image);
    return png;
}

// Makes the outgoing question of a row (NOM, VOPROS, OTVET1..4, AUTOR, OT1..4, IMAG), all but its
// picture, which the caller converts; the reason when Moodle could not take it.
QString outgoing(const QVariantList &row, OutgoingQuestion &question)
{
    question.text = row.at(1).toString();
    question.name = row.at(6).toString().trimmed();
    if (question.name.isEmpty())  // Moodle needs a name; the number finds the question again
        question.name = row.at(0).toString().trimmed();
    bool rightWithoutText = false;
    for (int i = 0; i < 4; ++i) {
        const QString answer = row.at(2 + i).toString();
        const bool right = isRightAnswerMark(row.at(7 + i).toString());
        if (answer.trimmed().isEmpty()) {
            rightWithoutText = rightWithoutText || right;
            continue;
        }
        question.answers << answer;
        question.right << right;
    }
    if (rightWithoutText)
        return rightAnswerWithoutTextReason();
    if (question.answers.size() < 2)
        return fewerThanTwoAnswersReason();
    if (!question.right.contains(true))
        return noRightAnswerReason();
    return {};
}

// A question on its way to the file: its picture is converted on another core meanwhile.
struct PendingQuestion {
    QString number;
    OutgoingQuestion question;
    std::future<QByteArray> png;
};

// Questions wait at most this many at a time, so that memory stays flat.
constexpr size_t MaxPending = 16;

} // namespace

BankReport exportTheme(Connection &connection, const QString &tableName, const QString &title,
                       const QString &filePath, const BankProgress &progress)
{
    BankReport report;
    report.kind = BankReport::Kind::Export;
    report.file = filePath;
    report.title = title;
    auto refuse = [&report](const QString &why) {
        report.outcome = BankReport::Outcome::Refused;
        report.refusal = why;
        return report;
    };
    QString table;
    try {
        table = checkedTableName(tableName);
    } catch (const DatabaseError &refusal) {
        return refuse(refusal.message());
    }
    report.table = table;
    if (tableKind(connection, table) != TableKind::QuestionTable)
        return refuse(QStringLiteral("Таблица %1 не является таблицей вопросов.").arg(table));

    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return refuse(fileOpenRefusal(filePath, FileUse::Write));
    const qint64 total = countRows(connection, table).value;
    MoodleWriter writer(&file);
    writer.writeCategory(title);
    FirebirdQuery rows(connection, QStringLiteral("select NOM, VOPROS, OTVET1, OTVET2, OTVET3, OTVET4, AUTOR, "
                                                  "OT1, OT2, OT3, OT4, IMAG from ") + table
                                       + QStringLiteral(" order by ID"));
    rows.open();
    std::deque<PendingQuestion> pending;
    // Writes the waiting questions, in order, until `keep` are left.
    const auto writePending = [&](size_t keep) {
        while (pending.size() > keep) {
            PendingQuestion &next = pending.front();
            if (next.png.valid()) {
                next.question.pngPicture = next.png.get();
                if (next.question.pngPicture.isEmpty())
                    report.notes << QStringLiteral("Вопрос № %1 записан без рисунка: рисунок в базе данных не читается.")
                                        .arg(next.number);
            }
            writer.writeQuestion(next.question);
            ++report.stored;
            pending.pop_front();
        }
    };
    QVariantList row;
    while (rows.fetch(row)) {
        ++report.read;
        PendingQuestion question;
        const QString reason = outgoing(row, question.question);
        if (reason.isEmpty()) {
            question.number = row.at(0).toString();
            const QByteArray bmp = row.at(11).toByteArray();
            if (!bmp.isEmpty())
                question.png = std::async(std::launch::async, pngOfBmp, bmp);
            pending.push_back(std::move(question));
            writePending(MaxPending);
        } else {
            report.skipped.append({row.at(0).toInt(), question.question.name, reason, QString()});
        }
        if (progress && !progress(report.read, total)) {
            rows.closeCursor();
            pending.clear();  // waits for the conversions under way
            file.cancelWriting();
            report.outcome = BankReport::Outcome::Cancelled;
            return report;
        }
    }
    writePending(0);
    writer.finish();
    if (writer.hasError() || !file.commit())
        return refuse(QStringLiteral("Не удалось записать файл «%1»: нет места на диске или носитель недоступен.")
                          .arg(QDir::toNativeSeparators(filePath)));
    return report;
}

std::optional<ThemeName> findTheme(Connection &connection, const QString &tableOrTitle)
{
    Statement lookup(connection, QStringLiteral(
        "select trim(FAIL), TEMA from TARVO_T where upper(trim(FAIL)) = ? or TEMA = ? order by FAIL"));
    lookup.execute({tableOrTitle.trimmed().toUpper(), tableOrTitle});
    if (lookup.rows().isEmpty())
        return std::nullopt;
    // A table name is unique; a title may not be, and then the first table in order is taken.
    for (const QVariantList &found : lookup.rows())
        if (found.at(0).toString().toUpper() == tableOrTitle.trimmed().toUpper())
            return ThemeName{found.at(0).toString().toUpper(), found.at(1).toString()};
    const QVariantList &first = lookup.rows().first();
    return ThemeName{first.at(0).toString().toUpper(), first.at(1).toString()};
}
