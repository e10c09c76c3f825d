#include "widgets/HelpViewer.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>

HelpViewer::HelpViewer(QWidget *parent)
    : QTextBrowser(parent)
{
    setWindowTitle(QStringLiteral("Справка — Обучающая программа по РЗА"));
    setAttribute(Qt::WA_DeleteOnClose);
    setOpenExternalLinks(false);
    setSearchPaths({QStringLiteral(":/help")});
    resize(640, 560);
}

void HelpViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && isWindow()) {
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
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

// A modal window blocks every window but its own children. The help window opened from one
// becomes its child while it is open, and stands alone again when it closes.
class ModalOwner : public QObject {
public:
    static void adopt(HelpViewer *help)
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == help || help->parentWidget() == modal)
            return;
        moveTo(help, modal);
        if (modal)
            modal->installEventFilter(&instance());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            watched->removeEventFilter(this);
            HelpViewer *help = theHelpWindow();
            if (help && help->parentWidget() == watched)
                moveTo(help, nullptr);
        }
        return false;
    }

private:
    static ModalOwner &instance()
    {
        static ModalOwner owner;
        return owner;
    }
    static void moveTo(HelpViewer *help, QWidget *owner)
    {
        const QRect geometry = help->geometry();
        const bool visible = help->isVisible();
        help->setParent(owner, Qt::Window);
        help->setGeometry(geometry);
        if (visible)
            help->show();
    }
};

} // namespace

HelpViewer *helpWindow()
{
    return theHelpWindow();
}

void showHelpTopic(int context)
{
    QPointer<HelpViewer> &window = theHelpWindow();
    if (!window)
        window = new HelpViewer;
    ModalOwner::adopt(window);
    window->showTopic(context);
    window->show();
    window->raise();
    window->activateWindow();
}

void bindHelpKey(QWidget *window, const std::function<void()> &openHelp)
{
    auto *key = new QShortcut(QKeySequence::HelpContents, window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, openHelp);
}
