/*
 * Loads the English plural-forms translation from the resources and installs it on the
 * application.
 */
#include "engine/englishplurals.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcEnglishPlurals, "org.farlook.Farlook.EnglishPlurals")

bool EnglishPlurals::install(QCoreApplication &app)
{
    // Parented to app so it lives for the whole run; a failed load deletes it at once.
    auto *plurals = new QTranslator(&app);
    if (!plurals->load(QStringLiteral(":/i18n/farlook_en.qm"))) {
        qCWarning(lcEnglishPlurals) << "no plural forms in the build; counts read \"(s)\"";
        delete plurals;
        return false;
    }
    return QCoreApplication::installTranslator(plurals);
}
