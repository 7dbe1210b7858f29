#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Asks where to save a file. Where the desktop portal's file chooser answers,
// that is the dialog (through Qt's portal platform theme, as a sandboxed app
// gets it); otherwise Qt's own file dialog, which a keyboard finishes (a
// typed path and Return, Return on "Save", Escape) and whose every control a
// screen reader names. Either way the keyboard goes back to the control that
// opened it. One dialog at a time, owned here while it shows. Main thread;
// needs a QApplication.
class SaveFileChooser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER m_title NOTIFY textsChanged)
    // "CSV files (*.csv)"
    Q_PROPERTY(QString nameFilter MEMBER m_nameFilter NOTIFY textsChanged)
    // Added to a typed name without one ("csv").
    Q_PROPERTY(QString defaultSuffix MEMBER m_defaultSuffix NOTIFY textsChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)
public:
    explicit SaveFileChooser(QObject *parent = nullptr);
    ~SaveFileChooser() override;

    bool showing() const { return m_dialog != nullptr; }

    // Shows the dialog over `opener`'s window with `proposedFile` (a file://
    // URL: its folder and name) filled in. Does nothing while one shows.
    Q_INVOKABLE void open(QQuickItem *opener, const QUrl &proposedFile);

    // The dialog showing, for tests.
    QFileDialog *dialog() const { return m_dialog; }

Q_SIGNALS:
    void textsChanged();
    void showingChanged();
    // The person chose `file` (a URL, local or not) and the dialog closed.
    void chosen(const QUrl &file);

private:
    void askPortal();
    void returnKeyboard();

    QString m_title;
    QString m_nameFilter;
    QString m_defaultSuffix;
    // The portal's chooser answered (only then is the desktop's own dialog used:
    // Qt's portal theme shows nothing where no portal runs).
    bool m_portalAnswered = false;
    QPointer<QFileDialog> m_dialog;
    QPointer<QQuickItem> m_opener;
};
