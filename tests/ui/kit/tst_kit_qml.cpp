// Qt Quick tests of the interface kit. Every TestCase fails on any warning (see
// KitTestCase.qml); the engine finds Farlook.Kit in the statically linked plugin.
#include "config/settings.h"

#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)

class KitTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        // The engine's own Theme follows the settings: never the developer's file.
        Settings::useFile(m_settingsDir.filePath(QStringLiteral("settings.json")));
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

private:
    QTemporaryDir m_settingsDir;
};

QUICK_TEST_MAIN_WITH_SETUP(kit, KitTestSetup)

#include "tst_kit_qml.moc"
