// Theme's decision between light and dark from the appearance and the desktop's
// preference pushed into it, with a QGuiApplication so the palette fallback is real;
// QML reading the Theme the app installed; and Glass's reading of the renderer.
#include "ui/kit/glass.h"
#include "ui/kit/theme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Links in the statically built kit plugin so that the QML test below can resolve "import
// Farlook.Kit" without loading anything from disk.
Q_IMPORT_QML_PLUGIN(Farlook_KitPlugin)

namespace
{

// Processes events after setting the palette so that any object following palette changes, such as
// a Theme in its fallback mode, sees the new colour before the test reads it.
void setWindowColour(const QColor &colour)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, colour);
    QGuiApplication::setPalette(palette);
    QCoreApplication::processEvents();
}

// One light and one dark window colour, used to drive the palette fallback both ways.
const QColor lightWindow(0xef, 0xef, 0xef);
const QColor darkWindow(0x2a, 0x2e, 0x32);

// One decision case. The inputs are the appearance text, the desktop preference and the palette's
// window colour. The expected results are the appearance Theme reports back and whether it is
// dark. The name becomes the gtest case name.
struct ThemeRow {
    const char *name;
    QString appearance;
    std::optional<bool> systemPrefersDark;
    QColor windowColour;
    QString appliedAppearance;
    bool dark;
};

class ThemeDecision : public ::testing::TestWithParam<ThemeRow>
{
};

// The palette is set before the Theme is built, and the preference is pushed before the
// appearance, so every row starts from the same order of calls.
TEST_P(ThemeDecision, ChoosesTheAppearance)
{
    const ThemeRow &row = GetParam();
    setWindowColour(row.windowColour);
    Theme theme(nullptr);
    theme.setSystemPrefersDark(row.systemPrefersDark);
    theme.setAppearance(row.appearance);
    EXPECT_EQ(theme.appearance(), row.appliedAppearance);
    EXPECT_EQ(theme.isDark(), row.dark);
}

// "light" and "dark" override both the desktop and the palette. "system" follows a given
// preference even against the palette, and falls back to the palette only when there is no
// preference. "Dark" with a capital letter and the empty string are both reported back as
// "system".
INSTANTIATE_TEST_SUITE_P(Rows, ThemeDecision,
    ::testing::Values(ThemeRow {"lightOverDarkDesktop", "light", true, darkWindow, "light", false},
        ThemeRow {"darkOverLightDesktop", "dark", false, lightWindow, "dark", true},
        ThemeRow {"systemPrefersDark", "system", true, lightWindow, "system", true},
        ThemeRow {
            "systemPrefersLightOverDarkPalette", "system", false, darkWindow, "system", false},
        ThemeRow {"noPreferenceDarkPalette", "system", std::nullopt, darkWindow, "system", true},
        ThemeRow {"noPreferenceLightPalette", "system", std::nullopt, lightWindow, "system", false},
        ThemeRow {"unknownTextReadsAsSystem", "Dark", true, lightWindow, "system", true},
        ThemeRow {"emptyTextReadsAsSystem", "", std::nullopt, darkWindow, "system", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Theme, FollowsTheDesktopLiveOnlyForSystem)
{
    setWindowColour(lightWindow);
    Theme theme(nullptr);
    theme.setSystemPrefersDark(false);
    ASSERT_FALSE(theme.isDark());
    // The spy starts after the first check, so it counts only the changes that follow.
    QSignalSpy darkChanged(&theme, &Theme::darkChanged);

    theme.setSystemPrefersDark(true);
    EXPECT_TRUE(theme.isDark());
    EXPECT_EQ(darkChanged.count(), 1);

    // No preference: the palette decides, and a palette change is followed too.
    theme.setSystemPrefersDark(std::nullopt);
    // Clearing the preference with a light palette turns dark off. This is the second change, and
    // the palette change just below is the third; a count of 3 shows that each flip signalled
    // exactly once.
    EXPECT_FALSE(theme.isDark());
    setWindowColour(darkWindow);
    EXPECT_TRUE(theme.isDark());
    EXPECT_EQ(darkChanged.count(), 3);

    // Once "light" is chosen explicitly, a desktop that prefers dark no longer changes the result.
    theme.setAppearance(QStringLiteral("light"));
    theme.setSystemPrefersDark(true);
    EXPECT_FALSE(theme.isDark());
    // The application palette is shared by every test in the process, so the light window is put
    // back for whatever runs next.
    setWindowColour(lightWindow);
}

// The composition root sets the appearance on its own Theme; QML must read that one,
// not one the engine built for itself, and the palette must follow it.
TEST(Theme, QmlReadsTheInstalledTheme)
{
    setWindowColour(lightWindow);
    Theme theme(nullptr);
    // Makes this Theme the one QML reads. It is uninstalled at the end, before the Theme goes out
    // of scope.
    Theme::install(&theme);
    {
        // The engine is scoped so that it is destroyed before the final check. This shows that
        // tearing it down does not touch the installed Theme.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        // Both properties are bindings, so they re-evaluate when the installed Theme's appearance
        // changes.
        component.setData(
            "import QtQuick\nimport Farlook.Kit\n"
            "QtObject { property bool dark: Theme.dark; property color ink: Glass.ink }",
            QUrl());
        // create() returns null on a QML error; errorString() then says why.
        std::unique_ptr<QObject> reader(component.create());
        ASSERT_TRUE(reader) << qPrintable(component.errorString());
        const QColor lightInk = reader->property("ink").value<QColor>();
        ASSERT_FALSE(reader->property("dark").toBool());

        theme.setAppearance(QStringLiteral("dark"));
        EXPECT_TRUE(reader->property("dark").toBool());
        // Ink differs in dark mode and returns to the recorded value in light mode, so Glass
        // follows the installed Theme as well.
        EXPECT_NE(reader->property("ink").value<QColor>(), lightInk);

        theme.setAppearance(QStringLiteral("light"));
        EXPECT_FALSE(reader->property("dark").toBool());
        EXPECT_EQ(reader->property("ink").value<QColor>(), lightInk);
    }
    // The engine left the app's Theme alone.
    EXPECT_EQ(theme.appearance(), QStringLiteral("light"));
    Theme::install(nullptr);
}

// Which renderer Qt Quick will draw with, as the controls' plainer forms need to know.
TEST(Glass, KnowsWhenQtQuickDrawsInSoftware)
{
    // Each case gives what code requested (empty if nothing), environment entries written as
    // NAME=value, and whether software drawing is expected.
    struct Row {
        const char *name;
        QString requested;
        QStringList variables;
        bool expected;
    };
    // An explicit request in code beats the environment, QT_QUICK_BACKEND beats QMLSCENE_DEVICE,
    // and picking OpenGL for the RHI does not mean software.
    const Row rows[] = {
        {"nothing asked", {}, {}, false},
        {"asked in code", QStringLiteral("software"), {}, true},
        {"code wins over the environment", QStringLiteral("rhi"), {"QT_QUICK_BACKEND=software"},
            false},
        {"environment", {}, {"QT_QUICK_BACKEND=software"}, true},
        {"older variable", {}, {"QMLSCENE_DEVICE=software"}, true},
        {"newer variable wins", {}, {"QT_QUICK_BACKEND=rhi", "QMLSCENE_DEVICE=software"}, false},
        {"OpenGL chosen", {}, {"QSG_RHI_BACKEND=opengl"}, false},
    };
    for (const Row &row : rows) {
        // A fresh, empty environment for each row, so the real process environment cannot affect
        // the result.
        QProcessEnvironment environment;
        // Splits at the first '=': the name is the text before it and the value is everything
        // after.
        for (const QString &variable : row.variables)
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        EXPECT_EQ(Glass::drawsInSoftware(row.requested, environment), row.expected) << row.name;
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A QGuiApplication must exist before any test runs, so that palettes and QML have a real
    // application behind them.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
