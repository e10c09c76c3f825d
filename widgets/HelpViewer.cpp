#include "widgets/HelpViewer.h"

#include <QFile>
#include <QPointer>

HelpViewer::HelpViewer(QWidget *parent)
    : QTextBrowser(parent)
{
    setWindowTitle(QStringLiteral("Справка — Обучающая программа по РЗА"));
    setAttribute(Qt::WA_DeleteOnClose);
    setOpenExternalLinks(false);
    setSearchPaths({QStringLiteral(":/help")});
    resize(640, 560);
}

QString HelpViewer::topicPath(int context)
{
    return QStringLiteral(":/help/%1.html").arg(context);
}

void HelpViewer::showTopic(int context)
{
    m_topic = context;
    if (QFile::exists(topicPath(context))) {
        setSource(QUrl(QStringLiteral("qrc") + topicPath(context)));
        return;
    }
    setHtml(QStringLiteral("<h3>Справка</h3><p>Раздел справки %1 не найден.</p>"
                           "<p><a href=\"qrc:/help/index.html\">Содержание</a></p>").arg(context));
}

namespace {
QPointer<HelpViewer> &theHelpWindow()
{
    static QPointer<HelpViewer> window;
    return window;
}
}

HelpViewer *helpWindow()
{
    return theHelpWindow();
}

void showHelpTopic(int context)
{
    QPointer<HelpViewer> &window = theHelpWindow();
    if (!window)
        window = new HelpViewer;
    window->showTopic(context);
    window->show();
    window->raise();
    window->activateWindow();
}
