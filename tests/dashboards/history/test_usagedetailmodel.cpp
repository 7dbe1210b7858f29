/*
 * Drives UsageDetailModel over the history store from EngineFixture. Tests add app or website time
 * on chosen days, build the model for today and a source, then settle so the store's queries
 * finish and their answers arrive. A QSignalSpy on loadFinished counts trips to the store, telling
 * a reload from a redraw. Choosing a category or changing an app's category rebuilds rows, chips
 * and summary from the loaded totals, while a new range or source asks the store again. Also
 * covers the model without a store and its destruction while a query is pending.
 */
#include "config/settingskeys.h"
#include "dashboards/history/usagedetailmodel.h"
#include "engine/enginefixture.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <memory>

namespace
{

QStringList rowNames(UsageDetailModel &model)
{
    QStringList names;
    for (const UsageDetailRow &row : model.rows()->rows())
        names.append(row.name);
    return names;
}

QStringList chipLabels(UsageDetailModel &model)
{
    QStringList labels;
    for (const CategoryChip &chip : model.chips()->rows())
        labels.append(chip.label + u' ' + QString::number(chip.count) + (chip.chosen ? "*" : ""));
    return labels;
}

} // namespace

// The sheet over a real history store in a temporary folder, opened on
// Monday May 4, 2026 (Europe/Berlin). The store holds what each test adds.
class UsageDetailModelTest : public EngineFixture
{
protected:
    // Only the store is opened; each test builds the model itself after adding time.
    void SetUp() override { openStore(); }

    static QDateTime day(int offset)
    {
        return QDate(2026, 5, 4).addDays(offset).startOfDay().toUTC();
    }

    void addApp(const char *id, const char *name, double seconds, int dayOffset)
    {
        // Waited on so the time is stored before the model queries.
        store
            ->addActiveTime(
                seconds, QString::fromLatin1(id), QString::fromLatin1(name), 1, day(dayOffset))
            .waitForFinished();
    }

    void makeModel(UsageSource source = UsageSource::apps, FarlookStore *withStore = nullptr)
    {
        // A null withStore falls back to the fixture's store, and day(0) is the model's today; the
        // spy counts only loads after construction.
        model = std::make_unique<UsageDetailModel>(
            withStore ? withStore : store.get(), day(0), source);
        loads = std::make_unique<QSignalSpy>(model.get(), &UsageDetailModel::loadFinished);
    }

    // Lets the store run what is queued and delivers its answers.
    void settle()
    {
        // Each round waits on a summary query, then delivers events; repeating lets answers that
        // start further work settle too.
        for (int i = 0; i < 4; ++i) {
            store->summary(day(0)).waitForFinished();
            QCoreApplication::processEvents();
        }
    }

    std::unique_ptr<UsageDetailModel> model;
    std::unique_ptr<QSignalSpy> loads;
};

TEST_F(UsageDetailModelTest, LoadsTodaysAppsWithChipsSharesAndSummary)
{
    addApp("code", "Code", 1900, 0);
    addApp("org.example.Notes", "Notes", 600, 0);
    addApp("vlc", "VLC", 500, 0);
    // Today totals 3000 s, shown as 50 m, and the 600 s row is 20%; this entry on day -1 is
    // outside today.
    addApp("firefox-esr", "Firefox", 500, -1);

    makeModel();
    // Before settle the sheet shows its loading placeholder and no rows.
    EXPECT_FALSE(model->hasLoaded());
    EXPECT_EQ(model->placeholder(), "Loading\u2026");
    EXPECT_EQ(model->rows()->rowCount(), 0);
    settle();

    ASSERT_TRUE(model->hasLoaded());
    EXPECT_EQ(model->placeholder(), "");
    EXPECT_EQ(rowNames(*model), (QStringList {"Code", "Notes", "VLC"})) << "yesterday is out";
    EXPECT_EQ(model->summaryLine(), "50 m across 3 apps");
    EXPECT_EQ(chipLabels(*model), (QStringList {"All 3*", "Work 1", "Media 1", "Uncategorised 1"}));
    EXPECT_EQ(model->rows()->rows()[1].shareText, "20%");
    EXPECT_TRUE(model->showsChips());
    EXPECT_EQ(model->footerLeading(), "Categories are yours to change and only affect this view.");
}

TEST_F(UsageDetailModelTest, ChangingACategoryRedrawsWithoutAskingTheStore)
{
    addApp("code", "Code", 1800, 0);
    addApp("org.example.Notes", "Notes", 600, 0);
    addApp("vlc", "VLC", 300, 0);
    makeModel();
    settle();
    ASSERT_EQ(loads->count(), 1);

    // Filtering uses the loaded totals: the one media app, 300 s, reads 5 m.
    model->chooseCategory(QStringLiteral("media"));
    EXPECT_EQ(rowNames(*model), (QStringList {"VLC"}));
    EXPECT_EQ(model->summaryLine(), "5 m across 1 app");

    QSignalSpy rowChanges(model->rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(model->rows(), &QAbstractItemModel::modelReset);
    // The 600 s app joins media and becomes the bar scale, so the 300 s row's fraction is 0.5;
    // shares stay of all 2700 s, 600 of 2700 being 22.2%, shown as 22%, and the Uncategorised chip
    // goes.
    model->assignCategory(QStringLiteral("org.example.Notes"), QStringLiteral("media"));
    EXPECT_EQ(rowNames(*model), (QStringList {"Notes", "VLC"}));
    EXPECT_EQ(model->rows()->rows()[0].mark, "set by you");
    EXPECT_DOUBLE_EQ(model->rows()->rows()[1].fraction, 0.5) << "the bar scale is Notes now";
    EXPECT_EQ(model->rows()->rows()[0].shareText, "22%") << "shares stay of all apps";
    EXPECT_EQ(chipLabels(*model), (QStringList {"All 3", "Work 1", "Media 2*"}));

    // The same category an app already has is stored as the user's choice.
    model->chooseCategory(QString());
    rowChanges.clear();
    resets.clear();
    // Assigning the category an app already has still stores an override; only its row gets
    // dataChanged, with no reset.
    model->assignCategory(QStringLiteral("vlc"), QStringLiteral("media"));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(rowChanges.count(), 1) << "only VLC's row changes";
    EXPECT_EQ(rowChanges[0][0].value<QModelIndex>().row(), 2);
    EXPECT_TRUE(model->rows()->rows()[2].hasOverride);

    // resetCategory removes the override, and with it the mark.
    model->resetCategory(QStringLiteral("vlc"));
    EXPECT_FALSE(model->rows()->rows()[2].hasOverride);
    EXPECT_EQ(model->rows()->rows()[2].mark, "");

    // Moving the only work app away empties the work list and its chip.
    model->chooseCategory(QStringLiteral("work"));
    // Moving the only work app to utilities empties the chosen list: placeholder, zero summary, no
    // work chip, a new utilities chip.
    model->assignCategory(QStringLiteral("code"), QStringLiteral("utilities"));
    EXPECT_EQ(model->placeholder(), "No apps in this category.");
    EXPECT_EQ(model->summaryLine(), "0 s across 0 apps");
    EXPECT_EQ(chipLabels(*model), (QStringList {"All 3", "Media 2", "Utilities 1"}));

    settle();
    EXPECT_EQ(loads->count(), 1) << "no category change loads";
}

TEST_F(UsageDetailModelTest, RangesLoadAgainFromSixAndTwentyNineDaysBack)
{
    // The week reaches day -6 and the month day -29, so the day -30 entry falls outside every
    // range.
    addApp("code", "Code", 60, -6);
    addApp("vlc", "VLC", 120, -7);
    addApp("slack", "Slack", 30, -29);
    addApp("zoom", "Zoom", 30, -30);
    makeModel();
    settle();
    EXPECT_EQ(model->placeholder(), "Nothing recorded in this range.");
    EXPECT_EQ(model->summaryLine(), "0 s across 0 apps");

    model->chooseCategory(QStringLiteral("communication"));
    // A category chosen before a range change stays chosen after the reload.
    model->chooseRange(QStringLiteral("week"));
    settle();
    EXPECT_EQ(model->placeholder(), "No apps in this category.") << "the category stays";
    model->chooseCategory(QString());
    EXPECT_EQ(rowNames(*model), (QStringList {"Code"}));

    model->chooseRange(QStringLiteral("month"));
    settle();
    // Rows of the month are ordered by seconds: 120, 60, then 30.
    EXPECT_EQ(rowNames(*model), (QStringList {"VLC", "Code", "Slack"}));
    EXPECT_EQ(loads->count(), 3);

    model->chooseRange(QStringLiteral("month"));
    // Repeating the current range or passing an unknown one leaves the loaded data as is.
    model->chooseRange(QStringLiteral("year"));
    settle();
    EXPECT_EQ(loads->count(), 3) << "the same or an unknown range does not load";
}

TEST_F(UsageDetailModelTest, WebsitesOpenWithoutChipsAndLoadOnlyWebsites)
{
    addApp("code", "Code", 60, 0);
    store->addWebsiteTime(45, QStringLiteral("kde.org"), day(0)).waitForFinished();
    store->addWebsiteTime(15, QStringLiteral("kde.org"), day(-2)).waitForFinished();

    // Websites show no chips and load no app totals; only today's 45 s counts at first.
    makeModel(UsageSource::websites);
    settle();
    EXPECT_FALSE(model->showsChips());
    EXPECT_EQ(model->source(), UsageSource::websites);
    EXPECT_TRUE(model->totals().isEmpty()) << "only the websites were asked for";
    EXPECT_EQ(rowNames(*model), (QStringList {"kde.org"}));
    EXPECT_EQ(model->summaryLine(), "45 s across 1 site");
    EXPECT_EQ(model->footerTrailing(), "from the browsers you enabled \u00b7 with your consent");

    model->chooseRange(QStringLiteral("week"));
    settle();
    // The week includes the day -2 entry, so the site has two days.
    EXPECT_EQ(model->rows()->rows()[0].mark, "2 days");

    model->chooseSource(QStringLiteral("apps"));
    // Switching source shows the apps' empty state until their own load arrives.
    EXPECT_EQ(model->placeholder(), "Nothing recorded in this range.")
        << "apps not loaded yet show their empty list";
    settle();
    EXPECT_EQ(rowNames(*model), (QStringList {"Code"}));
}

TEST_F(UsageDetailModelTest, WithoutAStoreTheSheetIsLoadedAndEmptyAtOnce)
{
    // Without a store the sheet is loaded at once, and each source shows its own empty text.
    model = std::make_unique<UsageDetailModel>(nullptr, day(0), UsageSource::apps);
    EXPECT_TRUE(model->hasLoaded());
    EXPECT_EQ(model->placeholder(), "Nothing recorded in this range.");
    model->chooseSource(QStringLiteral("websites"));
    EXPECT_EQ(model->placeholder(),
        "No website time in this range. Turn a browser on in Settings \u203a Website Stats.");
}

TEST_F(UsageDetailModelTest, AnAnswerArrivingAfterTheSheetClosedIsDropped)
{
    addApp("code", "Code", 60, 0);
    makeModel();
    // Destroyed before its first answer arrives; settle then delivers it, and the test passes if
    // nothing crashes.
    model.reset();
    settle(); // would assign into the destroyed model
    SUCCEED();
}
