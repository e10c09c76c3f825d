/*
 * Builds the Russian report of an import or export, and explains in the same manner why a file
 * would not open. The report follows the public fields of BankReport from top to bottom, so
 * whoever fills them decides what appears: empty strings and zero counts leave the optional lines
 * out. A refused or cancelled run ends after its reason, because its counts would mean nothing.
 * fileOpenRefusal opens nothing itself; it inspects a path whose opening has failed and names the
 * most specific cause it finds.
 */
#include "interchange/BankReport.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

QStringList BankReport::lines() const
{
    const bool import = kind == Kind::Import;
    QStringList out;
    out << (import ? QStringLiteral("Импорт вопросов (Moodle XML)") : QStringLiteral("Экспорт темы (Moodle XML)"));
    if (!file.isEmpty())
        out << QStringLiteral("Файл: %1").arg(QDir::toNativeSeparators(file));
    if (!table.isEmpty())
        out << QStringLiteral("Тема: %1 (таблица %2)%3")
                   .arg(title.isEmpty() ? QStringLiteral("—") : title, table,
                        import && newTheme ? QStringLiteral(", новая") : QString());
    if (outcome == Outcome::Refused) {
        out << refusal;
        out << (import ? QStringLiteral("Ничего не сохранено.") : QStringLiteral("Файл не записан."));
        return out;
    }
    if (outcome == Outcome::Cancelled) {
        out << (import ? QStringLiteral("Импорт отменён. Ничего не сохранено.")
                       : QStringLiteral("Экспорт отменён. Файл не записан."));
        return out;
    }
    if (import) {
        out << QStringLiteral("Прочитано вопросов: %1").arg(read);
        // The range takes the stored questions as numbered in a row: firstNumber 12 and stored 5
        // give 12–16. With nothing stored there is no range to show.
        if (stored > 0)
            out << QStringLiteral("Сохранено: %1 (номера %2–%3)").arg(stored).arg(firstNumber).arg(firstNumber + stored - 1);
        else
            out << QStringLiteral("Сохранено: 0. Ни один вопрос не подошёл, ничего не сохранено.");
    } else {
        out << QStringLiteral("Вопросов в теме: %1").arg(read);
        out << QStringLiteral("Записано в файл: %1").arg(stored);
    }
    out << QStringLiteral("Пропущено: %1").arg(skipped.size());
    if (withLosses > 0)
        out << QStringLiteral("Сохранено с потерями: %1 (что потеряно — ниже)").arg(withLosses);
    if (substituted > 0)
        out << QStringLiteral("Знаки, которых нет в кодировке Windows-1251, заменены (≥ на >=, Ω на Ом, U² на U^2 и т. п.) в вопросах: %1")
                   .arg(substituted);

    // Skipped questions grouped by reason, in the order the reasons first occurred.
    QStringList reasons;
    // The pointers lead into skipped, which does not change while this method runs. The map sorts
    // its keys, so the order of first occurrence has to be kept in reasons.
    QMap<QString, QList<const SkippedQuestion *>> byReason;
    for (const SkippedQuestion &question : skipped) {
        if (!byReason.contains(question.reason))
            reasons << question.reason;
        byReason[question.reason] << &question;
    }
    for (const QString &reason : reasons) {
        const QList<const SkippedQuestion *> &group = byReason[reason];
        out << QString();
        out << QStringLiteral("Пропущено (%1): %2").arg(reason).arg(group.size());
        for (const SkippedQuestion *question : group) {
            // In the file the position counts its questions; in a theme it is the question number.
            QString line = (import ? QStringLiteral("  %1. ") : QStringLiteral("  № %1: ")).arg(question->position);
            // Name and detail are appended, not passed to arg, so a "%1" in a question's name
            // stays as it was written.
            line += question->name.isEmpty() ? QStringLiteral("(без названия)") : question->name;
            if (!question->detail.isEmpty())
                line += QStringLiteral(" — ") + question->detail;
            out << line;
        }
    }
    if (!notes.isEmpty()) {
        out << QString();
        out << notes;
    }
    return out;
}

QString fileOpenRefusal(const QString &path, FileUse use)
{
    const QFileInfo file(path);
    const QString name = QDir::toNativeSeparators(path);
    // Tested first, since a folder exists and may well be readable, and would slip through the
    // checks below to the vague last message.
    if (file.isDir())
        return QStringLiteral("«%1» — это папка, а не файл.").arg(name);
    if (use == FileUse::Read) {
        if (!file.exists())
            return QStringLiteral("Файл «%1» не найден.").arg(name);
        if (!file.isReadable())
            return QStringLiteral("Нет права читать файл «%1».").arg(name);
        return QStringLiteral("Не удалось открыть файл «%1».").arg(name);
    }
    // For a bare name such as "out.xml" absolutePath gives the current directory, so the folder
    // checks have something to test.
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("Папки «%1» нет.").arg(QDir::toNativeSeparators(folder.filePath()));
    if (!folder.isWritable())
        return QStringLiteral("Нет права записывать в папку «%1».").arg(QDir::toNativeSeparators(folder.filePath()));
    // A new file needs permission in its folder; an existing one must be writable itself as well.
    if (file.exists() && !file.isWritable())
        return QStringLiteral("Нет права изменять файл «%1».").arg(name);
    return QStringLiteral("Не удалось создать файл «%1».").arg(name);
}
