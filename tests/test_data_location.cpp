// Where the program keeps its settings and database, what it asks when there is no database, and
// what the first-start choices leave behind.
#include "app/DataStartup.h"
#include "app/FirstStart.h"
#include "app/FirstStartDialog.h"
#include "data/Connection.h"
#include "data/DataLocation.h"
#include "data/DatabaseError.h"
#include "data/ProgramState.h"
#include "data/Settings.h"
#include "data/Statement.h"
#include "support/MessageBoxAnswerer.h"
#include "support/ModalDialogs.h"
#include "demo/DemoDatabase.h"
#include "widgets/HelpViewer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates the missing folders of the path first and replaces a file that is already there. Without
// content it leaves an empty file, which is enough where only the existence of a database file
// matters.
void writeFile(const QString &path, const QByteArray &content = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Opens the file through a connection of its own, so a count also proves that the database can be
// opened. The count arrives as text, and toInt turns a text that is not a number into 0.
int rowCount(const QString &database, const QString &table)
{
    Connection connection;
    connection.setDatabase(database);
    connection.setAccount(QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    connection.open();
    const RowCount count = countRows(connection, table);
    connection.close();
    return count.text.toInt();
}

// Keeps the program-wide location of the run from leaking into other tests.
struct LocationGuard {
    // A destructor does this because a failed QVERIFY or QCOMPARE returns from the test early, and
    // the location must be cleared then as well.
    ~LocationGuard() { programState().dataLocation = {}; }
};

} // namespace

// Follows start-up from the choice of folders through the first-start question to the created
// database and settings. The tests work in temporary folders, and those that set the program-wide
// location hold a LocationGuard. Most rules are checked on plain functions; the dialog is used
// only where its own behaviour counts.
class DataLocationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(help);  // the help topics come from a library; make sure they are linked in
    }

    // Folders: "program", "data" (the user's data folder), "config" (the user's configuration folder).
    // Files put there before start-up: "program/db", "program/ini=LOCATION", "data/db", "config/ini=..."
    // ("elsewhere" in a location is a database outside all three folders).
    void whereTheProgramLooks_data()
    {
        // The first two columns describe the program folder, files and databaseArgument are the
        // input, and the last three are the expected result. An empty databaseArgument means that
        // --database was not given.
        QTest::addColumn<bool>("programWritable");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("databaseArgument");
        QTest::addColumn<QString>("settingsFile");
        QTest::addColumn<QString>("database");
        QTest::addColumn<bool>("asks");

        const QString programDb = QStringLiteral("program/TARVO_IB.GDB");
        const QString userDb = QStringLiteral("data/TARVO_IB.GDB");
        const QString programIni = QStringLiteral("program/merovalix.ini");
        const QString userIni = QStringLiteral("config/merovalix.ini");
        QTest::newRow("portable: database beside the program") << true << false << QStringList{"program/db"} << ""
                                                               << programIni << programDb << false;
        // A database beside the program decides the matter before write access is considered, so
        // the settings file is also expected in the read-only folder.
        QTest::newRow("portable folder, read-only: still beside the program") << false << false << QStringList{"program/db"}
                                                                              << "" << programIni << programDb << false;
        QTest::newRow("writable program folder, nothing yet: asks, proposing the program folder")
            << true << false << QStringList{} << "" << programIni << programDb << true;
        // A settings file beside the program is enough to select that folder, even without a
        // database there. The second entry creates the file the settings name; without it the
        // program would ask.
        QTest::newRow("read-only folder with settings only: they name the database")
            << false << false << QStringList{"program/ini=elsewhere/shared.gdb", "elsewhere/shared.gdb"} << "" << programIni
            << "elsewhere/shared.gdb" << false;
        // A server location cannot be checked as a file, so it is taken as it stands and no
        // question is asked.
        QTest::newRow("read-only folder with settings naming a server") << false << false
            << QStringList{"program/ini=server:/srv/TARVO_IB.GDB"} << "" << programIni << "server:/srv/TARVO_IB.GDB"
            << false;
        QTest::newRow("read-only, nothing beside: the user's database") << false << false << QStringList{"data/db"} << ""
                                                                        << userIni << userDb << false;
        QTest::newRow("read-only, nothing anywhere: asks, proposing the user's data folder")
            << false << false << QStringList{} << "" << userIni << userDb << true;
        QTest::newRow("read-only, the user's settings name a file")
            << false << false << QStringList{"config/ini=elsewhere/mine.gdb", "elsewhere/mine.gdb"} << "" << userIni
            << "elsewhere/mine.gdb" << false;
        // The missing file remains the proposed location instead of being replaced by the default
        // one, so the question starts from what the settings say.
        QTest::newRow("settings name a file that is gone: asks, proposing that file")
            << false << false << QStringList{"config/ini=elsewhere/gone.gdb"} << "" << userIni << "elsewhere/gone.gdb" << true;
        QTest::newRow("a database beside the program wins over the user's")
            << false << false << QStringList{"program/db", "data/db"} << "" << programIni << programDb << false;
        // Only the database changes for the run. The settings file is still chosen by the folder
        // rules, here the one beside the program.
        QTest::newRow("--database overrides the settings for the run")
            << true << false << QStringList{"program/db", "program/ini=elsewhere/shared.gdb", "elsewhere/other.gdb"}
            << "elsewhere/other.gdb" << programIni << "elsewhere/other.gdb" << false;
        QTest::newRow("--database naming a missing file: no question, the main window reports it")
            << false << false << QStringList{} << "elsewhere/missing.gdb" << userIni << "elsewhere/missing.gdb" << false;
        QTest::newRow("--database naming a server") << false << false << QStringList{} << "host:/srv/TARVO_IB.GDB" << userIni
                                                    << "host:/srv/TARVO_IB.GDB" << false;
        // For an installed program neither write access nor files in its folder count; settings
        // and database belong to the user's folders.
        QTest::newRow("installed, run by root: the writable program folder is not used")
            << true << true << QStringList{} << "" << userIni << userDb << true;
        QTest::newRow("installed: a stray database in the program folder is not used")
            << true << true << QStringList{"program/db", "program/ini=elsewhere/stray.gdb"} << "" << userIni << userDb
            << true;
        QTest::newRow("installed: the user's database") << false << true << QStringList{"data/db"} << ""
                                                        << userIni << userDb << false;
        QTest::newRow("installed, --database for the run") << true << true << QStringList{} << "elsewhere/given.gdb"
                                                           << userIni << "elsewhere/given.gdb" << false;
    }

    void whereTheProgramLooks()
    {
        QFETCH(bool, programWritable);
        QFETCH(bool, installed);
        QFETCH(QStringList, files);
        QFETCH(QString, databaseArgument);
        QFETCH(QString, settingsFile);
        QFETCH(QString, database);
        QFETCH(bool, asks);

        QTemporaryDir root;
        const QDir dir(root.path());
        // Server locations pass unchanged, and everything else is placed under the temporary
        // folder. The same function prepares both input and expected values, so the two can be
        // compared as full paths.
        const auto inRoot = [&](const QString &path) { return isServerLocation(path) ? path : dir.filePath(path); };
        for (const char *folder : {"program", "data", "config", "elsewhere"})
            dir.mkpath(folder);
        for (const QString &file : files) {
            const QString folder = file.section(u'/', 0, 0);
            // Takes everything after the first slash, including later ones:
            // program/ini=elsewhere/shared.gdb gives ini=elsewhere/shared.gdb, and mid(4) below
            // then leaves elsewhere/shared.gdb for the settings file.
            const QString what = file.section(u'/', 1);
            if (what == u"db")
                writeFile(dir.filePath(folder + QStringLiteral("/TARVO_IB.GDB")));
            else if (what.startsWith(u"ini="))
                writeFile(dir.filePath(folder + QStringLiteral("/merovalix.ini")),
                          "[database]\nlocation=" + inRoot(what.mid(4)).toUtf8() + '\n');
            else
                writeFile(dir.filePath(file));
        }

        // Write access and installation are passed in as flags, so the result does not depend on
        // the real permissions of the temporary folder or on the account that runs the tests.
        const DataFolders folders{dir.filePath(QStringLiteral("program")), programWritable, installed,
                                  dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("config"))};
        const DataLocation location =
            chooseDataLocation(folders, databaseArgument.isEmpty() ? QString() : inRoot(databaseArgument));
        const Settings settings = Settings::load(location);
        QCOMPARE(location.settingsFile, dir.filePath(settingsFile));
        QCOMPARE(settings.databaseLocation, inRoot(database));
        QCOMPARE(firstStartNeeded(location, settings), asks);
        // Looking is all start-up does: nothing was created anywhere.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("data"))).isEmpty(), !files.contains(QStringLiteral("data/db")));
    }

    // "@" stands for a temporary folder; "+entry" puts the desktop entry into @/share/applications.
    void installedProgramFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("installed");
        QTest::newRow("/usr/bin") << "/usr/bin" << true;
        QTest::newRow("/usr/local/bin") << "/usr/local/bin" << true;
        // A bin folder counts as installed only together with the desktop entry in the share
        // folder next to it. The last row has the same bin folder without the entry and is not
        // installed.
        QTest::newRow("writable prefix with the installed layout") << "@/bin+entry" << true;
        QTest::newRow("portable copy") << "@/merovalix" << false;
        QTest::newRow("a bin folder of something else") << "@/bin" << false;
    }
    void installedProgramFolders()
    {
        QFETCH(QString, folder);
        QFETCH(bool, installed);
        QTemporaryDir root;
        // The mark +entry has six characters, which chop removes before the rest is used as a
        // path. This must happen before @ is replaced, since the entry is created relative to the
        // same temporary folder.
        if (folder.endsWith(u"+entry")) {
            folder.chop(6);
            writeFile(root.filePath(QStringLiteral("share/applications/org.merovalix.Merovalix.desktop")));
        }
        folder.replace(u'@', root.path());
        QDir().mkpath(folder);
        QCOMPARE(isInstalledProgramDirectory(folder), installed);
        // The folder description used at start-up must agree with the direct check.
        QCOMPARE(currentDataFolders(folder).programInstalled, installed);
    }

    void realFolders()
    {
        QTemporaryDir home;
        // These variables decide where Qt looks for the user's folders. They are set before the
        // folders are asked for, so the test stays out of the real home folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("share"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        const DataFolders folders = currentDataFolders(home.path());
        QVERIFY(folders.programDirectoryWritable);
        QCOMPARE(folders.userDataDirectory, home.filePath(QStringLiteral("share/merovalix")));
        QCOMPARE(folders.userConfigDirectory, home.filePath(QStringLiteral("config/merovalix")));
        // Asking for the folders only names them; the data folder must not be created by it.
        QVERIFY(!QFileInfo::exists(folders.userDataDirectory));
    }

    void databaseArgumentIsTakenFromTheCurrentFolder()
    {
        QCOMPARE(absoluteDatabaseArgument(QStringLiteral("host:/srv/TARVO_IB.GDB")), QStringLiteral("host:/srv/TARVO_IB.GDB"));
        // A relative path is joined to the current folder and then simplified, so sub/..
        // disappears. A server location and an absolute path come back as they were.
        QCOMPARE(absoluteDatabaseArgument(QStringLiteral("sub/../x.gdb")), QDir::current().filePath(QStringLiteral("x.gdb")));
        QCOMPARE(absoluteDatabaseArgument(QStringLiteral("/srv/x.gdb")), QStringLiteral("/srv/x.gdb"));
    }

    void browseStartsInAFolderThatExists_data()
    {
        QTest::addColumn<QString>("path");  // "@" stands for the temporary folder
        QTest::addColumn<QString>("start");
        QTest::newRow("folder exists") << "@/TARVO_IB.GDB" << "@/TARVO_IB.GDB";
        QTest::newRow("proposed folder not made yet") << "@/merovalix/TARVO_IB.GDB" << "@/TARVO_IB.GDB";
        // The start path climbs to the nearest folder that exists and keeps the file name, so with
        // a, b and c all missing only the temporary folder remains in front of the name.
        QTest::newRow("several levels missing") << "@/a/b/c/Учебная база.gdb" << "@/Учебная база.gdb";
    }
    void browseStartsInAFolderThatExists()
    {
        QFETCH(QString, path);
        QFETCH(QString, start);
        QTemporaryDir dir;
        // replace changes the fetched strings in place, which is harmless because each row has its
        // own copies.
        QCOMPARE(browseStartPath(path.replace(u'@', dir.path())), start.replace(u'@', dir.path()));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("merovalix"))));
    }

    void choiceProblems_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("path");  // "@" stands for the temporary folder
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("problem");
        // The kinds travel through the test table as int and are turned back into FirstStartKind
        // when the choice is built.
        const int demo = int(FirstStartKind::Demo), empty = int(FirstStartKind::Empty),
                  existing = int(FirstStartKind::Existing);
        QTest::newRow("demo, fine") << demo << "@/new.gdb" << "рза" << "рза" << "";
        // The path consists of two blanks and must be treated like an empty one.
        QTest::newRow("no path") << empty << "  " << "a" << "a" << "Укажите файл базы данных.";
        QTest::newRow("relative path") << empty << "new.gdb" << "a" << "a"
                                       << "Новая база данных создаётся только в файле на этом компьютере: укажите полный путь.";
        // A new database can only be created as a local file, so a server location gets the same
        // message as a relative path.
        QTest::newRow("new database on a server") << demo << "host:/srv/new.gdb" << "a" << "a"
                                                  << "Новая база данных создаётся только в файле на этом компьютере: укажите полный путь.";
        QTest::newRow("would overwrite") << empty << "@/present.gdb" << "a" << "a"
                                         << "Файл «@/present.gdb» уже существует; он не будет перезаписан. "
                                            "Выберите другое имя или откройте этот файл.";
        QTest::newRow("no password") << empty << "@/new.gdb" << "" << "" << "Задайте пароль редактирования базы данных.";
        // The two passwords look alike but end in different letters, a Cyrillic а and a Latin a,
        // so they have to be compared by character.
        QTest::newRow("repeat differs") << demo << "@/new.gdb" << "рза" << "рзa" << "Пароль и его повтор не совпадают.";
        // An existing database already has its password, so empty password fields are no problem
        // for this kind.
        QTest::newRow("existing file") << existing << "@/present.gdb" << "" << "" << "";
        // A server database is accepted without looking for a file, whereas a missing local file
        // is reported in the next row.
        QTest::newRow("existing on a server") << existing << "host:/srv/TARVO_IB.GDB" << "" << "" << "";
        QTest::newRow("existing file missing") << existing << "@/gone.gdb" << "" << "" << "Файл «@/gone.gdb» не найден.";
        QTest::newRow("existing, relative") << existing << "present.gdb" << "" << "" << "Укажите полный путь к файлу базы данных.";
    }
    void choiceProblems()
    {
        QFETCH(int, kind);
        QFETCH(QString, path);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("present.gdb")));
        const FirstStartChoice choice{FirstStartKind(kind), path.replace(u'@', dir.path()), password, again};
        // An empty text means that the choice can be carried out.
        QCOMPARE(firstStartProblem(choice), problem.replace(u'@', dir.path()));
    }

    // Each choice leaves a database that opens and a settings file that names it; new folders are
    // made only for the chosen file.
    void choicesCarriedOut_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("questions");  // in MEROVALIX1 afterwards; -1: at least 30
        QTest::newRow("demo") << int(FirstStartKind::Demo) << -1;
        QTest::newRow("empty") << int(FirstStartKind::Empty) << 0;
        QTest::newRow("existing") << int(FirstStartKind::Existing) << 0;
    }
    void choicesCarriedOut()
    {
        QFETCH(int, kind);
        QFETCH(int, questions);
        LocationGuard guard;
        QTemporaryDir root;
        const QDir dir(root.path());
        // The last member is the override for the run, empty here as in a start without
        // --database.
        DataLocation location{dir.filePath(QStringLiteral("config/merovalix.ini")), dir.filePath(QStringLiteral("data/")), {}};
        programState().dataLocation = location;
        // The folders data and sub do not exist yet and must be made for the new file. The name
        // has Cyrillic letters and a blank, so it also has to survive being written to the
        // settings file and read back.
        QString path = dir.filePath(QStringLiteral("data/sub/Учебная база.gdb"));
        // An existing database has to be there before the choice is checked. It lies outside the
        // data folder and has a password different from the one in the choice.
        if (FirstStartKind(kind) == FirstStartKind::Existing) {
            path = dir.filePath(QStringLiteral("given.gdb"));
            createEmptyDatabase(path, QStringLiteral("другой"));
        }
        const FirstStartChoice choice{FirstStartKind(kind), path, QStringLiteral("пароль"), QStringLiteral("пароль")};
        QCOMPARE(firstStartProblem(choice), QString());
        // True means that the settings file was written. The location then needs no override,
        // because later starts find the database through the settings.
        QVERIFY(carryOutFirstStart(choice, location));
        QVERIFY(location.databaseOverride.isEmpty());

        // Reads the file directly with QSettings first, so the key and its value are checked
        // independently of the Settings class, which reads them next.
        QCOMPARE(QSettings(location.settingsFile, QSettings::IniFormat).value("database/location").toString(), path);
        QCOMPARE(Settings::load(location).databaseLocation, path);
        // The next start must find everything in place and not ask again.
        QVERIFY(!firstStartNeeded(location, Settings::load(location)));
        const int count = rowCount(path, QStringLiteral("MEROVALIX1"));
        // The demo set may grow, so only a minimum is required of it, while the other two kinds
        // must give exactly the stated number.
        if (questions < 0)
            QVERIFY(count >= 30);
        else
            QCOMPARE(count, questions);
        QCOMPARE(rowCount(path, QStringLiteral("TARVO_T")) >= 1, true);
        QCOMPARE(rowCount(path, QStringLiteral("PSWRD")), 1);
    }

    // If the choice cannot be saved, it still has to hold until the program ends. The function
    // returns false and puts the path into databaseOverride, which Settings::load then uses in
    // place of the missing setting.
    void settingsThatCannotBeWrittenHoldForTheRun()
    {
        QTemporaryDir root;
        const QDir dir(root.path());
        writeFile(dir.filePath(QStringLiteral("blocked")));  // a file where the settings folder would be
        DataLocation location{dir.filePath(QStringLiteral("blocked/merovalix.ini")), dir.path() + u'/', {}};
        const QString path = dir.filePath(QStringLiteral("given.gdb"));
        // The database is not opened here, so an empty file is enough for it to count as existing.
        writeFile(path);
        QVERIFY(!carryOutFirstStart({FirstStartKind::Existing, path, {}, {}}, location));
        QCOMPARE(location.databaseOverride, path);
        QCOMPARE(Settings::load(location).databaseLocation, path);
    }

    void dialogAsksAndCreates()
    {
        LocationGuard guard;
        QTemporaryDir root;
        const QDir dir(root.path());
        DataLocation location{dir.filePath(QStringLiteral("config/merovalix.ini")), dir.filePath(QStringLiteral("data/")), {}};
        programState().dataLocation = location;
        const QString proposed = dir.filePath(QStringLiteral("data/TARVO_IB.GDB"));
        FirstStartDialog dialog(location, proposed);
        QVERIFY(dialog.demoChoice->isChecked());
        QCOMPARE(dialog.pathEdit->text(), proposed);

        // Choosing an existing database disables the password and empties the path, because the
        // proposal names a file yet to be created. Going back to a new database must restore both.
        dialog.existingChoice->click();
        QVERIFY(!dialog.passwordEdit->isEnabled());
        QVERIFY(dialog.pathEdit->text().isEmpty());
        dialog.emptyChoice->click();
        QVERIFY(dialog.passwordEdit->isEnabled());
        QCOMPARE(dialog.pathEdit->text(), proposed);

        dialog.passwordEdit->setText(QStringLiteral("один"));
        dialog.passwordAgainEdit->setText(QStringLiteral("два"));
        {
            // Lives only for this click. It answers the message about the different passwords,
            // which would otherwise block the test.
            MessageBoxAnswerer answerer;
            dialog.continueButton->click();
            QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Пароль и его повтор не совпадают.")});
        }
        // The dialog was not accepted: its result is still the initial Rejected, and neither the
        // folder nor the settings file may exist. The same dialog is then corrected and accepted.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("data"))));
        QVERIFY(!QFileInfo::exists(location.settingsFile));

        dialog.passwordAgainEdit->setText(QStringLiteral("один"));
        dialog.continueButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(rowCount(proposed, QStringLiteral("MEROVALIX1")), 0);
        // The location is taken from the dialog, since carrying out the choice may change it.
        QCOMPARE(Settings::load(dialog.location()).databaseLocation, proposed);

        dialog.helpButton->click();
        QVERIFY(helpWindow());
        QCOMPARE(helpWindow()->topic(), 170);
        QVERIFY2(helpWindow()->toPlainText().contains(QStringLiteral("Создать пустую базу данных")), qPrintable(helpWindow()->toPlainText()));
        // The help window is separate from the dialog and would otherwise stay open for the tests
        // that follow.
        helpWindow()->close();
    }

    void quittingTheDialogCreatesNothing()
    {
        LocationGuard guard;
        QTemporaryDir root;
        const QDir dir(root.path());
        const DataLocation location{dir.filePath(QStringLiteral("config/merovalix.ini")), dir.filePath(QStringLiteral("data/")), {}};
        FirstStartDialog dialog(location, dir.filePath(QStringLiteral("data/TARVO_IB.GDB")));
        // Has to be arranged before exec, which does not return until the dialog has been closed.
        whenModalOpens([](QWidget *modal) { modal->findChild<QPushButton *>(QStringLiteral("quitButton"))->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        // The temporary folder must be completely empty, so not even the config and data folders
        // may have been made.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // "@" stands for the data folder; files made there first.
    void proposedNewDatabase_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("settingsLocation");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("the settings' file while it is free") << QStringList{} << "@/Моя.gdb" << "@/Моя.gdb";
        QTest::newRow("refused file: the default name beside it")
            << QStringList{"Моя.gdb"} << "@/Моя.gdb" << "@/TARVO_IB.GDB";
        // The default name and its variant with 2 are both taken, so the count goes on to 3.
        // Numbering starts at 2 because the plain name counts as the first.
        QTest::newRow("refused default file: the next free name")
            << QStringList{"TARVO_IB.GDB", "TARVO_IB_2.GDB"} << "@/TARVO_IB.GDB" << "@/TARVO_IB_3.GDB";
        // A server location gives no folder to place a new file in, so the default name in the
        // data folder is proposed.
        QTest::newRow("refused server database") << QStringList{} << "host:/srv/TARVO_IB.GDB" << "@/TARVO_IB.GDB";
    }
    void proposedNewDatabase()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, settingsLocation);
        QFETCH(QString, proposed);
        QTemporaryDir dir;
        for (const QString &name : present)
            writeFile(dir.filePath(name));
        const DataLocation location{dir.filePath(QStringLiteral("merovalix.ini")), dir.path() + u'/', {}};
        // The leading colons are needed because this test slot has the same name as the free
        // function and would hide it.
        QCOMPARE(::proposedNewDatabase(location, settingsLocation.replace(u'@', dir.path())),
                 proposed.replace(u'@', dir.path()));
    }

    // After the database of --database was refused, the dialog says so and proposes a free file;
    // the choice holds from then on, no longer the command line's file.
    void askingAfterARefusal()
    {
        LocationGuard guard;
        QTemporaryDir root;
        const QDir dir(root.path());
        const QString refused = dir.filePath(QStringLiteral("TARVO_IB.GDB"));
        writeFile(refused, "не база данных");
        // The refused file is set as the override, as it would be after --database, so the test
        // can see that it is given up.
        programState().dataLocation = {dir.filePath(QStringLiteral("merovalix.ini")), dir.path() + u'/', refused};
        const QString created = dir.filePath(QStringLiteral("TARVO_IB_2.GDB"));
        QString intro, proposed;
        // askForData blocks while its dialog is open, so the answers are prepared beforehand. The
        // texts are copied out here because the dialog is no longer available afterwards.
        whenModalOpens([&](QWidget *modal) {
            auto *dialog = qobject_cast<FirstStartDialog *>(modal);
            intro = dialog->intro->text();
            proposed = dialog->pathEdit->text();
            dialog->emptyChoice->click();
            dialog->passwordEdit->setText(QStringLiteral("пароль"));
            dialog->passwordAgainEdit->setText(QStringLiteral("пароль"));
            dialog->continueButton->click();
        });
        QVERIFY(askForData(nullptr, refused));
        QVERIFY2(intro.contains(QStringLiteral("Базу данных «%1» открыть не удалось").arg(refused)), qPrintable(intro));
        QCOMPARE(proposed, created);
        // The override takes precedence over the settings file, so if it stayed, the program would
        // go on using the refused file in spite of the new choice.
        QVERIFY(programState().dataLocation.databaseOverride.isEmpty());
        QCOMPARE(Settings::current().databaseLocation, created);
        QCOMPARE(rowCount(created, QStringLiteral("MEROVALIX1")), 0);
        // The refused file must not be overwritten. Its text has twelve Cyrillic letters and two
        // blanks, 26 bytes in UTF-8, and the size must still be the same.
        QCOMPARE(QFile(refused).size(), qint64(QByteArray("не база данных").size()));
    }

    void startUpWithDatabaseArgumentDoesNotAsk()
    {
        LocationGuard guard;
        QTemporaryDir root;
        const QString missing = root.filePath(QStringLiteral("missing.gdb"));
        // No answer to a dialog is prepared, because none may open. The missing file is accepted
        // as the location and must not be created by this step.
        QVERIFY(settleDataLocation(missing, nullptr));
        QCOMPARE(Settings::current().databaseLocation, missing);
        QVERIFY(!QFileInfo::exists(missing));
    }
};

// The dialog and the help window need the application object that this macro creates.
QTEST_MAIN(DataLocationTest)
#include "test_data_location.moc"
