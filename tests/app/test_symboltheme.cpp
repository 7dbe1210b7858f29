/*
 * Checks which icon theme SymbolTheme::choose settles on for the category symbols, and that each
 * symbol then resolves under its own name. Each test builds a throwaway "Desktop" theme in a
 * temporary folder holding only full-colour PNGs, then points Qt's global search paths, theme and
 * fallback theme at it. The fixture records those three globals when it is built and puts them
 * back in TearDown, so later tests see them unchanged.
 */
#include "app/symboltheme.h"
#include "dashboards/history/appcategory.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// One symbol name per case of AppCategory::allCases, in that order; the PNG file names are derived
// from these.
QStringList categorySymbols()
{
    QStringList symbols;
    for (const AppCategory::Value category : AppCategory::allCases)
        symbols.append(AppCategory::symbolName(category));
    return symbols;
}

// A desktop theme as the stock ones are made: full-colour icons under the
// plain names of the symbols ("dialog-question"), none of the symbolic ones.
void writeDesktopTheme(const QString &folder)
{
    const QString icons = folder + QStringLiteral("/Desktop/16x16/status");
    // An ASSERT failing inside this void helper ends only the helper, not the test that called it.
    ASSERT_TRUE(QDir().mkpath(icons));
    QFile index(folder + QStringLiteral("/Desktop/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // The index declares a single fixed 16 px directory and inherits hicolor.
    index.write("[Icon Theme]\nName=Desktop\nInherits=hicolor\nDirectories=16x16/status\n\n"
                "[16x16/status]\nSize=16\nType=Fixed\n");
    QImage colour(16, 16, QImage::Format_ARGB32);
    colour.fill(Qt::blue);
    for (const QString &symbol : categorySymbols()) {
        // Assumes every symbol name ends in "-symbolic"; chopped removes that many characters from
        // the end to get the plain name.
        const QString plain = symbol.chopped(QStringLiteral("-symbolic").size());
        ASSERT_TRUE(colour.save(icons + u'/' + plain + QStringLiteral(".png")));
    }
}

class SymbolThemeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        writeDesktopTheme(folder.path());
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(themeName);
        QIcon::setFallbackThemeName(fallbackThemeName);
    }

    // Members are initialised when the fixture is constructed, before SetUp or the test change
    // anything, so they hold the globals as they were.
    QTemporaryDir folder;
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString themeName = QIcon::themeName();
    const QString fallbackThemeName = QIcon::fallbackThemeName();
};

} // namespace

// Every category symbol is drawn from the installed Adwaita theme under its
// own name, also on a desktop whose theme would give a full-colour icon.
TEST_F(SymbolThemeTest, InstalledThemeHoldsEverySymbol)
{
    // The temporary folder comes first, so its "Desktop" theme is the one found there; the system
    // folder supplies the installed theme.
    QIcon::setThemeSearchPaths({folder.path(), QStringLiteral("/usr/share/icons")});
    QIcon::setThemeName(QStringLiteral("Desktop"));
    QIcon::setFallbackThemeName(SymbolTheme::installedTheme);
    EXPECT_FALSE(SymbolTheme::resolvesExactly(categorySymbols()))
        << "the desktop theme's colour icons stand in for the symbols";

    EXPECT_EQ(SymbolTheme::choose(categorySymbols()), SymbolTheme::installedTheme);
    for (const QString &symbol : categorySymbols()) {
        const QIcon icon = QIcon::fromTheme(symbol);
        EXPECT_FALSE(icon.isNull()) << symbol.toStdString();
        EXPECT_EQ(icon.name(), symbol);
    }
}

TEST_F(SymbolThemeTest, WithoutTheInstalledThemeTheDesktopsStays)
{
    // Only the temporary folder is searched, so the installed theme cannot be found; choose must
    // keep "Desktop" yet still leave installedTheme as the fallback.
    QIcon::setThemeSearchPaths({folder.path()});
    QIcon::setThemeName(QStringLiteral("Desktop"));
    EXPECT_EQ(SymbolTheme::choose(categorySymbols()), QStringLiteral("Desktop"));
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Desktop"));
    EXPECT_EQ(QIcon::fallbackThemeName(), SymbolTheme::installedTheme);
}
