#pragma once

#include <QString>
#include <QtGlobal>

// The fixed wording and the number texts of the usage-detail sheet. Pure;
// any thread.
namespace UsageDetailTexts
{

inline const QString loading = QStringLiteral("Loading\u2026");
inline const QString nothingRecorded = QStringLiteral("Nothing recorded in this range.");
inline const QString noWebsiteTime = QStringLiteral(
    "No website time in this range. Turn a browser on in Settings \u203a Website Stats.");
inline const QString noAppsInCategory = QStringLiteral("No apps in this category.");
inline const QString setByYou = QStringLiteral("set by you");
inline const QString resetToSuggested = QStringLiteral("Reset to Suggested");
inline const QString allChip = QStringLiteral("All");

// `part` of `whole` as a whole percentage, halves away from zero ("13%" for
// 12.5 %); "—" when the whole is not above 0 or either is not a finite number.
QString shareLabel(double part, double whole);
// "<active time> across <count> app(s)" or "… site(s)".
QString summaryLine(double seconds, qint64 count, bool websites);
// A site row's caption over several days: "1 day", "3 days"; empty below 1.
QString dayCountCaption(qint64 dayCount);
// The source pills' labels: "Apps", "Websites".
QString sourceLabel(bool websites);
// The footer's two texts for the source shown.
QString footerLeading(bool websites);
QString footerTrailing(bool websites);

} // namespace UsageDetailTexts
