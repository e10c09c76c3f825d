#include "widgets/WorkerProgress.h"

#include "widgets/ErrorBox.h"
#include "widgets/OrderlyShutdown.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <exception>

namespace {

// Keeps input away from every window but the progress bar while the work runs: the bar is modal
// only once it shows. Windows asked to close meanwhile are remembered.
class InputGuard : public QObject {
public:
    explicit InputGuard(QWidget *allowed) : m_allowed(allowed) { qApp->installEventFilter(this); }
    ~InputGuard() override { qApp->removeEventFilter(this); }
    QList<QPointer<QWidget>> closed() const { return m_closed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::Close: {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (!widget || !m_allowed || widget->window() == m_allowed)
                return false;
            if (event->type() == QEvent::Close && widget->isWindow())
                m_closed << widget;
            return true;
        }
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> m_allowed;
    QList<QPointer<QWidget>> m_closed;
};

} // namespace

WorkerProgress::WorkerProgress(QWidget *parent, const QString &label, const QString &objectName, int maximum,
                               int minimumDurationMs)
    : m_dialog(new QProgressDialog(label, QStringLiteral("Отмена"), 0, maximum, parent))
{
    m_dialog->setObjectName(objectName);
    m_dialog->setWindowTitle(applicationTitle());
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(minimumDurationMs);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setValue(0);
}

WorkerProgress::~WorkerProgress()
{
    delete m_dialog;
}

void WorkerProgress::run(const std::function<void()> &work)
{
    std::exception_ptr failure;
    QThread *worker = QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QList<QPointer<QWidget>> closed;
    {
        const InputGuard guard(m_dialog);
        QEventLoop loop;
        QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();  // also left when the application is told to exit; the work is waited for
        worker->wait();
        closed = guard.closed();
    }
    delete worker;
    // A termination signal's orderly close comes once the work has stopped.
    if (shutdownRequested()) {
        for (const QPointer<QWidget> &window : std::as_const(closed)) {
            if (window)
                window->close();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

bool WorkerProgress::report(int value)
{
    constexpr int reportMs = 50;
    if (m_sinceReport.isValid() && m_sinceReport.elapsed() < reportMs)
        return !m_cancelled.load();
    m_sinceReport.start();
    // Queued to the bar, which drops what arrives after it is gone.
    QMetaObject::invokeMethod(m_dialog, [this, value] {
        if (m_dialog->wasCanceled() || (m_cancelWhen && m_cancelWhen()))
            m_cancelled = true;
        if (value < 0)
            m_dialog->setRange(0, 0);
        else
            m_dialog->setValue(value);
    }, Qt::QueuedConnection);
    return !m_cancelled.load();
}
