// Against a real peer: a private session bus serving a scripted AT-SPI tree.
#include "logcapture.h"
#include "platform/linux/atspi/atspibrowserdocuments.h"
#include "scriptedatspitree.h"
#include "tracker/browserscripting.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(AtspiBrowserDocuments, ReadsTheShowingDocumentOfTheActiveWindow)
{
    struct Row {
        const char *scenario;
        const char *attribute;
    };
    for (const Row row : {Row {"Gecko", "DocURL"}, Row {"Chromium family", "URI"}}) {
        SCOPED_TRACE(row.scenario);
        ScriptedAtspiTree tree({QStringLiteral("--attribute"), QString::fromLatin1(row.attribute)});
        ASSERT_TRUE(tree.isReady());
        AtspiBrowserDocuments documents(tree.busAddress());

        const BrowserProcess browser {tree.browserPid(), QString::fromLatin1(row.attribute)};
        EXPECT_TRUE(documents.exposesTree(browser));
        const std::optional<QString> url = documents.frontDocumentUrl(browser);
        EXPECT_EQ(url, "https://WWW.Showing.Example.com:8443/page?q=1");
        EXPECT_EQ(BrowserScripting::domain(url.value_or(QString())), "showing.example.com");
        // Asked again, the cached application answers the same.
        EXPECT_EQ(documents.frontDocumentUrl(browser), url);

        // Another process, or the other engine's attribute, reads nothing.
        EXPECT_FALSE(documents.exposesTree({tree.browserPid() + 1, browser.urlAttribute}));
        EXPECT_EQ(documents.frontDocumentUrl({tree.browserPid() + 1, browser.urlAttribute}),
            std::nullopt);
        const QString otherAttribute = browser.urlAttribute == "URI" ? "DocURL" : "URI";
        EXPECT_EQ(documents.frontDocumentUrl({tree.browserPid(), otherAttribute}), std::nullopt);
    }
}

// However long the launcher takes to answer (it starts the accessibility bus
// first), the switch is asked for without a failure said in the log.
TEST(AtspiBrowserDocuments, SwitchesTheSessionAccessibilityOn)
{
    for (const char *takes : {"0", "1.5"}) {
        SCOPED_TRACE(takes);
        ScriptedAtspiTree tree({QStringLiteral("--attribute"), QStringLiteral("DocURL"),
            QStringLiteral("--enable-takes"), QString::fromLatin1(takes)});
        ASSERT_TRUE(tree.isReady());
        AtspiBrowserDocuments documents(tree.busAddress());
        EXPECT_EQ(documents.accessibilityEnabled(), false);
        LogCapture log("org.farlook.Farlook.BrowserScripting");
        EXPECT_TRUE(documents.setAccessibilityEnabled(true));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return documents.accessibilityEnabled() == true; }, 15'000));
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    }
}

TEST(AtspiBrowserDocuments, AHungBrowserGivesNothingWithinTheBudget)
{
    ScriptedAtspiTree tree(
        {QStringLiteral("--attribute"), QStringLiteral("DocURL"), QStringLiteral("--hang")});
    ASSERT_TRUE(tree.isReady());
    AtspiBrowserDocuments documents(tree.busAddress(), 100, 400);
    EXPECT_EQ(
        documents.frontDocumentUrl({tree.browserPid(), QStringLiteral("DocURL")}), std::nullopt);
}

TEST(AtspiBrowserDocuments, NoAccessibilityBusGivesNothing)
{
    // A bus without org.a11y.Bus.
    ScriptedAtspiTree busOnly({});
    ASSERT_TRUE(busOnly.hasBus());
    AtspiBrowserDocuments documents(busOnly.busAddress());
    EXPECT_EQ(documents.accessibilityEnabled(), std::nullopt);
    EXPECT_FALSE(documents.exposesTree({1, QStringLiteral("DocURL")}));
    EXPECT_EQ(documents.frontDocumentUrl({1, QStringLiteral("DocURL")}), std::nullopt);
}
