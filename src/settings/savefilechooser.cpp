#include "settings/savefilechooser.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QQuickWindow>

namespace
{

Q_LOGGING_CATEGORY(lcSaveFileChooser, "org.farlook.Farlook.SaveFileChooser")

} // namespace

SaveFileChooser::SaveFileChooser(QObject *parent)
    : QObject(parent)
{
    askPortal();
}

SaveFileChooser::~SaveFileChooser()
{
    delete m_dialog;
}

// The question Qt's portal theme asks itself, asked again as its answer is
// not public: the chooser's version, which only a running portal gives.
void SaveFileChooser::askPortal()
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << QStringLiteral("org.freedesktop.portal.FileChooser") << QStringLiteral("version");
    auto *watcher
        = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
            const QDBusPendingReply<QDBusVariant> reply = *call;
            m_portalAnswered = reply.isValid() && reply.value().variant().toUInt() > 0;
            call->deleteLater();
        });
}

void SaveFileChooser::open(QQuickItem *opener, const QUrl &proposedFile)
{
    if (m_dialog || !opener || !opener->window())
        return;
    m_opener = opener;
    auto *dialog = new QFileDialog(nullptr, m_title);
    m_dialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(m_nameFilter);
    dialog->setDefaultSuffix(m_defaultSuffix);
    dialog->setOption(QFileDialog::DontUseNativeDialog, !m_portalAnswered);
    dialog->setDirectoryUrl(proposedFile.adjusted(QUrl::RemoveFilename));
    dialog->selectUrl(proposedFile);
    // Over the window that asked, modal to it: the window manager keeps it on
    // top and gives the keyboard back to that window when it closes.
    dialog->winId();
    dialog->windowHandle()->setTransientParent(opener->window());
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const QList<QUrl> files = dialog->selectedUrls();
        if (!files.isEmpty())
            Q_EMIT chosen(files.first());
    });
    connect(dialog, &QDialog::finished, this, &SaveFileChooser::returnKeyboard);
    qCInfo(lcSaveFileChooser, "%s save dialog opened",
        m_portalAnswered ? "the desktop portal's" : "Qt's own");
    dialog->open();
    Q_EMIT showingChanged();
}

// A window manager gives the window the keyboard back by itself; without one
// nothing does. The control's focus within the window went with the dialog
// too. Both are given back here (the activation carries the time of the last
// event Qt saw, never 0).
void SaveFileChooser::returnKeyboard()
{
    m_dialog = nullptr;
    Q_EMIT showingChanged();
    if (!m_opener)
        return;
    m_opener->forceActiveFocus(Qt::OtherFocusReason);
    m_opener->window()->requestActivate();
}
