/*
 * Process-wide start-up steps: font substitutes, Qt's own Russian texts, the window icon and a
 * filter on Qt's messages. The filter goes in before the application object is made; the
 * translator is the opposite case, as Qt can install one only once that object exists.
 */
#include "app/ApplicationSetup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

void mapFormFonts()
{
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("System"), QStringLiteral("Liberation Sans"));
}

bool installRussianTranslation()
{
    // Static because Qt keeps only a pointer to an installed translator and does not own it; a
    // local one would be gone on return.
    static QTranslator translation;
    if (!translation.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translation);
}

void setProgramIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/merovalix-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

namespace {

QtMessageHandler qtMessageHandler = nullptr;

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Both the type and the text must match; any other message, fatal ones included, goes on to
    // the earlier handler.
    if (type == QtFatalMsg && message.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
        std::fputs("merovalix: нет графического дисплея, окна программы показать негде. Запустите программу "
                   "в графическом сеансе (переменная DISPLAY или WAYLAND_DISPLAY) или укажите платформу "
                   "параметром -platform.\n",
                   stderr);
        // Leaves at once, since returning from a fatal message would let Qt abort.
        std::_Exit(1);
    }
    qtMessageHandler(type, context, message);
}

} // namespace

void refuseToStartWithoutDisplay()
{
    // The handler that was in force is kept, so ordinary messages still come out as before.
    qtMessageHandler = qInstallMessageHandler(messageHandler);
}
