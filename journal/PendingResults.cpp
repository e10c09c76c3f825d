/*
 * Keeps finished test results as JSON files on this computer, one per test and named by its key,
 * until they are dropped or set aside. keep() returns only once the file is written, and kept()
 * reads back those that belong to this object's database, oldest first. A file leaves the folder
 * through drop(), or through moveAside() into the subfolder "refused" with its reason beside it.
 * pendingFileContents() and testFromPendingFile() mirror each other and have to use the same JSON
 * names.
 */
#include "journal/PendingResults.h"

#include "data/DataLocation.h"
#include "data/DatabaseError.h"
#include "data/EngineMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>
#include <fcntl.h>
#include <unistd.h>

namespace {

// kept() searches by this ending, so neither the temporary file of a save under way nor a reason
// file ending in ".txt" is taken for a test.
const QString suffix = QStringLiteral(".test.json");
// Used for writing and for reading. Fractions of a second and the time zone are not kept; a moment
// read back counts as local time.
const QString momentFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// The rename is durable only once the folder itself is written out.
void syncFolder(const QString &folder)
{
    // O_DIRECTORY makes the call fail on anything but a folder. A failure is passed over, because
    // the change in the folder has been made and only its durability is in question.
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

QJsonObject questionObject(const AskedQuestion &question)
{
    return {{QStringLiteral("number"), question.number},
            {QStringLiteral("id"), question.questionId},
            {QStringLiteral("marks"), question.marks},
            {QStringLiteral("right"), question.right}};
}

} // namespace

// Stores the database's name with the test, since one folder may hold tests for several databases.
// The result's row id is left out; the key identifies the test.
QByteArray pendingFileContents(const TestResult &result, const QString &database)
{
    QJsonArray questions;
    for (const AskedQuestion &question : result.questions)
        questions.append(questionObject(question));
    const QJsonObject test{
        {QStringLiteral("database"), database},
        {QStringLiteral("key"), result.key},
        {QStringLiteral("registrationNumber"), result.registrationNumber},
        {QStringLiteral("table"), result.table},
        {QStringLiteral("themeTitle"), result.themeTitle},
        {QStringLiteral("surname"), result.surname},
        {QStringLiteral("givenName"), result.givenName},
        {QStringLiteral("patronymic"), result.patronymic},
        {QStringLiteral("placeOfWork"), result.placeOfWork},
        {QStringLiteral("position"), result.position},
        {QStringLiteral("start"), result.start.toString(momentFormat)},
        {QStringLiteral("end"), result.end.toString(momentFormat)},
        {QStringLiteral("asked"), result.asked},
        {QStringLiteral("answered"), result.answered},
        {QStringLiteral("right"), result.right},
        {QStringLiteral("grade"), result.grade},
        {QStringLiteral("elapsedSeconds"), result.elapsedSeconds},
        {QStringLiteral("status"), result.status},
        {QStringLiteral("countText"), result.countText},
        {QStringLiteral("protocolDate"), result.protocolDate},
        {QStringLiteral("questions"), questions},
    };
    return QJsonDocument(test).toJson(QJsonDocument::Indented);
}

// Refuses text that is not a JSON object or has no valid UUID as its key. Other fields that are
// absent or of the wrong type become empty or 0 and do not cause a refusal. The database name is
// written only when a test is returned, and the pointer may be null.
std::optional<TestResult> testFromPendingFile(const QByteArray &contents, QString *database)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(contents, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject test = document.object();
    TestResult result;
    result.key = test.value(QStringLiteral("key")).toString();
    if (QUuid(result.key).isNull())
        return std::nullopt;
    if (database)
        *database = test.value(QStringLiteral("database")).toString();
    result.registrationNumber = test.value(QStringLiteral("registrationNumber")).toString();
    result.table = test.value(QStringLiteral("table")).toString();
    result.themeTitle = test.value(QStringLiteral("themeTitle")).toString();
    result.surname = test.value(QStringLiteral("surname")).toString();
    result.givenName = test.value(QStringLiteral("givenName")).toString();
    result.patronymic = test.value(QStringLiteral("patronymic")).toString();
    result.placeOfWork = test.value(QStringLiteral("placeOfWork")).toString();
    result.position = test.value(QStringLiteral("position")).toString();
    result.start = QDateTime::fromString(test.value(QStringLiteral("start")).toString(), momentFormat);
    result.end = QDateTime::fromString(test.value(QStringLiteral("end")).toString(), momentFormat);
    result.asked = test.value(QStringLiteral("asked")).toInt();
    result.answered = test.value(QStringLiteral("answered")).toInt();
    result.right = test.value(QStringLiteral("right")).toInt();
    result.grade = test.value(QStringLiteral("grade")).toString();
    // toInteger() keeps all 64 bits, where toInt() would give 0 for a number beyond the range of
    // int.
    result.elapsedSeconds = test.value(QStringLiteral("elapsedSeconds")).toInteger();
    result.status = test.value(QStringLiteral("status")).toString();
    result.countText = test.value(QStringLiteral("countText")).toString();
    result.protocolDate = test.value(QStringLiteral("protocolDate")).toString();
    // Without a "questions" array this loop runs over an empty one. The order in the file becomes
    // the order in the result.
    for (const QJsonValue &value : test.value(QStringLiteral("questions")).toArray()) {
        const QJsonObject question = value.toObject();
        AskedQuestion asked;
        asked.number = question.value(QStringLiteral("number")).toInt();
        asked.questionId = question.value(QStringLiteral("id")).toString();
        asked.marks = question.value(QStringLiteral("marks")).toString();
        asked.right = question.value(QStringLiteral("right")).toBool();
        result.questions << asked;
    }
    return result;
}

PendingResults::PendingResults(QString folder, QString database)
    : m_folder(std::move(folder)), m_database(std::move(database))
{
}

QString PendingResults::defaultFolder()
{
    return userDataFolder() + QStringLiteral("/pending-results");
}

// The key passes through QUuid, so with or without braces, in capitals or not, it leads to the
// same file. A key that is no UUID would give the name of the null UUID.
QString PendingResults::fileOf(const QString &key) const
{
    return m_folder + u'/' + QUuid(key).toString(QUuid::WithoutBraces) + suffix;
}

// Throws DatabaseError when the test has no valid key, the folder cannot be made or the file
// cannot be written.
void PendingResults::keep(const TestResult &result) const
{
    // Without this check all tests without a key would share the null UUID's file, each
    // overwriting the one before.
    if (QUuid(result.key).isNull())
        throw DatabaseError(QStringLiteral("У теста нет ключа; сохранить его результат нельзя."));
    if (!QDir().mkpath(m_folder))
        throw DatabaseError(QStringLiteral("Папку «%1» для результатов тестов создать нельзя.").arg(m_folder));
    // Keeping the same test again replaces its file. If a step fails, the new contents are
    // discarded and an earlier file under that name stays whole.
    QSaveFile file(fileOf(result.key));
    const QByteArray contents = pendingFileContents(result, m_database);
    // QSaveFile writes a temporary file, flushes it to the disk and renames it over the name.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw DatabaseError(QStringLiteral("Результат теста не удалось сохранить на этом компьютере (%1): %2.")
                                .arg(QDir::toNativeSeparators(file.fileName()), russianFileError(file)));
    syncFolder(m_folder);
}

QList<TestResult> PendingResults::kept() const
{
    QList<TestResult> tests;
    // QDir::Time lists the newest first and Reversed turns that round. A folder that does not
    // exist yet gives an empty list.
    const QFileInfoList files = QDir(m_folder).entryInfoList({u'*' + suffix}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        // A file that cannot be opened stays where it is and is tried again at the next call; only
        // unusable contents are set aside.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString database;
        const std::optional<TestResult> test = testFromPendingFile(file.readAll(), &database);
        // Closed before moveAside() renames it.
        file.close();
        if (!test) {
            moveAside(info.fileName(), QStringLiteral("файл повреждён"));
            continue;
        }
        // A test for another database is left in the folder untouched, for an object made with
        // that database's name.
        if (database == m_database)
            tests << *test;
    }
    return tests;
}

// Looks only at whether the file exists, not at its contents or its database.
bool PendingResults::isKept(const QString &key) const
{
    return QFileInfo::exists(fileOf(key));
}

void PendingResults::drop(const QString &key) const
{
    QFile::remove(fileOf(key));
    // Writes the removal out as well; otherwise the file could be back after a power failure and
    // the test would be listed again.
    syncFolder(m_folder);
}

// Takes the test's key and hands on the bare file name, which moveAside() needs for both folders.
void PendingResults::setAside(const QString &key, const QString &reason) const
{
    moveAside(QFileInfo(fileOf(key)).fileName(), reason);
}

// kept() does not look into subfolders, so a file moved here is not offered again.
void PendingResults::moveAside(const QString &name, const QString &reason) const
{
    const QString refused = m_folder + QStringLiteral("/refused");
    QDir().mkpath(refused);
    // QFile::rename() does not overwrite, so an earlier refused file of the same name has to go
    // first.
    QFile::remove(refused + u'/' + name);
    QFile::rename(m_folder + u'/' + name, refused + u'/' + name);
    // The reason lies beside the test under its full name plus ".txt". Opening for writing alone
    // empties the file, so an older reason is replaced.
    QFile why(refused + u'/' + name + QStringLiteral(".txt"));
    if (why.open(QIODevice::WriteOnly))
        why.write(reason.toUtf8() + '\n');
}
