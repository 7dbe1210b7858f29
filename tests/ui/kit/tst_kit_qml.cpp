// Qt Quick tests of the interface kit. Every TestCase fails on any warning (see
// KitTestCase.qml); the engine finds Farlook.Kit in the statically linked plugin.
#include "layoutinspector.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)

class KitTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        LayoutInspector::registerForQml();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(kit, KitTestSetup)

#include "tst_kit_qml.moc"
