// Against a real peer: a private session bus serving a scripted AT-SPI tree.
#include "platform/linux/atspi/atspibrowserdocuments.h"
#include "scriptedatspitree.h"
#include "tracker/browserscripting.h"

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

TEST(AtspiBrowserDocuments, SwitchesTheSessionAccessibilityOn)
{
    ScriptedAtspiTree tree({QStringLiteral("--attribute"), QStringLiteral("DocURL")});
    ASSERT_TRUE(tree.isReady());
    AtspiBrowserDocuments documents(tree.busAddress());
    EXPECT_EQ(documents.accessibilityEnabled(), false);
    EXPECT_TRUE(documents.setAccessibilityEnabled(true));
    EXPECT_EQ(documents.accessibilityEnabled(), true);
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
