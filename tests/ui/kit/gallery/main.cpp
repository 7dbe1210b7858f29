// Renders the kit's gallery scene in the light and the dark appearance and writes
// gallery-light.png and gallery-dark.png into the folder given as the only argument,
// for a person to look at, and focus-<control>-<appearance>.png: the row of focus
// rings with the keyboard on each of its controls in turn. Runs on a real X server
// (tests/support/with-xvfb.sh) so the shapes, layers and shader effects go through the normal scene
// graph.
#include "ui/kit/theme.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)

namespace
{

// Repeaters' items are children of the scene, not of the objects around them.
QQuickItem *sceneChild(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = sceneChild(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kit_gallery OUTPUT_DIR\n");
        return 2;
    }
    const QDir outputDir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(outputDir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    // The gallery chooses the appearance itself; the settings and the portal play no part.
    Theme theme(nullptr);
    Theme::install(&theme);

    int warnings = 0;
    static int *warningCount = &warnings;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            ++*warningCount;
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setColor(Qt::black);
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.setSource(QUrl::fromLocalFile(QStringLiteral(FARLOOK_GALLERY_QML)));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;

    for (const QString &appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        theme.setAppearance(appearance);
        const QImage image = view.grabWindow();
        const QString path = outputDir.filePath(QStringLiteral("gallery-%1.png").arg(appearance));
        if (image.isNull() || !image.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("wrote %s\n", qPrintable(path));
    }
    QQuickItem *focusRow = view.rootObject()->findChild<QQuickItem *>(QStringLiteral("focusRow"));
    if (!focusRow)
        return 1;
    // Focus is active only in the active window.
    view.requestActivate();
    if (!QTest::qWaitForWindowActive(&view))
        return 1;
    // The ring reaches 3 points beyond each control; the margin keeps it in the picture.
    const QRectF rowArea
        = focusRow->mapRectToScene(focusRow->boundingRect()).adjusted(-8, -8, 8, 8);
    const struct {
        const char *file;
        const char *objectName;
    } targets[] = {{"card", "focusCard"}, {"plain-card", "focusPlainCard"}, {"pill", "pill_dark"},
        {"toggle", "focusToggle"}, {"primary", "focusPrimary"}, {"secondary", "focusSecondary"}};
    for (const auto &target : targets) {
        QQuickItem *item = sceneChild(focusRow, QLatin1String(target.objectName));
        if (!item)
            return 1;
        item->forceActiveFocus(Qt::TabFocusReason);
        for (const QString &appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
            theme.setAppearance(appearance);
            const QImage image = view.grabWindow().copy(rowArea.toAlignedRect());
            const QString path = outputDir.filePath(
                QStringLiteral("focus-%1-%2.png").arg(QLatin1String(target.file), appearance));
            if (image.isNull() || !image.save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::printf("wrote %s\n", qPrintable(path));
        }
    }
    // Any warning while loading or drawing the scene fails the run.
    return warnings == 0 ? 0 : 1;
}
