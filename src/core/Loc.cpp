// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Loc.h"

#include "core/AppPaths.h"
#include "core/Localization.h"

#include <QLocale>
#include <memory>
#include <unicode/localematcher.h>
#include <vector>

namespace tidora {

namespace {
// Carries the language choice from the settings to the text on screen. The constructor and
// setLanguage() both assign m_language, then run syncSystemLanguage() and apply(), which read that
// field, so the assignment has to come first. While the system is followed, resolved() asks an ICU
// matcher to pick among the supported languages, and English stands in wherever matching gives no
// answer.
const QString kAppLanguage = QStringLiteral("appLanguage");
const QString kAppleLanguages = QStringLiteral("AppleLanguages");

std::unique_ptr<icu::LocaleMatcher> buildMatcher()
{
    // One status runs through every tag and the final build. ICU calls do nothing once it holds an
    // error, so a single unreadable tag makes the whole result null.
    UErrorCode status = U_ZERO_ERROR;
    icu::LocaleMatcher::Builder builder;
    for (AppLanguage language : AppLanguages::all()) {
        if (language == AppLanguage::system)
            continue;
        const QByteArray tag = AppLanguages::code(language).toLatin1();
        builder.addSupportedLocale(icu::Locale::forLanguageTag(tag.constData(), status));
    }
    // Without this ICU would fall back to a default of its own when nothing matches; now
    // getBestMatch() returns null and systemChoice() picks English.
    builder.setNoDefaultLocale();
    auto matcher = std::make_unique<icu::LocaleMatcher>(builder.build(status));
    return U_SUCCESS(status) ? std::move(matcher) : nullptr;
}
} // namespace

Loc& Loc::shared()
{
    // Never destroyed: texts may still be looked up while the process winds down.
    static Loc* loc = new Loc;
    return *loc;
}

Loc::Loc(QObject* parent) : QObject(parent)
{
    const QString stored = AppPaths::defaults()->value(kAppLanguage).toString();
    m_language = AppLanguages::fromCode(stored).value_or(AppLanguage::system);
    syncSystemLanguage();
    apply();
}

void Loc::setLanguage(AppLanguage language)
{
    if (language == m_language)
        return;
    m_language = language;
    {
        // The inner scope lets go of this settings handle before syncSystemLanguage() obtains its
        // own.
        auto defaults = AppPaths::defaults();
        defaults->setValue(kAppLanguage, AppLanguages::code(language));
        defaults->sync();
    }
    syncSystemLanguage();
    apply();
    // Emitted last, so slots that look up texts already get the new language.
    Q_EMIT languageChanged(language);
}

AppLanguage Loc::resolved() const
{
    return m_language == AppLanguage::system ? systemChoice() : m_language;
}

AppLanguage Loc::systemChoice()
{
    return systemChoice(QLocale::system().uiLanguages());
}

AppLanguage Loc::systemChoice(const QStringList& preferredLanguages)
{
    // Built on the first call and kept; a failed build is kept too, giving English for the rest of
    // the process.
    static const std::unique_ptr<icu::LocaleMatcher> matcher = buildMatcher();
    if (!matcher)
        return AppLanguage::en;
    std::vector<icu::Locale> desired;
    for (const QString& tag : preferredLanguages) {
        UErrorCode status = U_ZERO_ERROR;
        // "C" and other non-tags are skipped rather than spoiling the whole list.
        icu::Locale locale = icu::Locale::forLanguageTag(tag.toLatin1().constData(), status);
        if (U_SUCCESS(status) && !locale.isBogus() && *locale.getLanguage())
            desired.push_back(locale);
    }
    if (desired.empty())
        return AppLanguage::en;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::RangeIterator<std::vector<icu::Locale>::iterator> range(desired.begin(), desired.end());
    const icu::Locale* best = matcher->getBestMatch(range, status);
    if (U_FAILURE(status) || !best)
        return AppLanguage::en;
    status = U_ZERO_ERROR;
    const std::string tag = best->toLanguageTag<std::string>(status);
    return AppLanguages::fromCode(QString::fromStdString(tag)).value_or(AppLanguage::en);
}

void Loc::syncSystemLanguage()
{
    auto defaults = AppPaths::defaults();
    if (m_language == AppLanguage::system) {
        if (defaults->contains(kAppleLanguages)) {
            defaults->remove(kAppleLanguages);
            defaults->sync();
        }
        return;
    }
    const QString code = AppLanguages::code(m_language);
    const QStringList current = defaults->value(kAppleLanguages).toStringList();
    // Only the first entry counts: for "ko", the list ("ko", "en") stays untouched, while ("en",
    // "ko") is replaced by ("ko").
    if (!current.isEmpty() && current.first() == code)
        return;
    defaults->setValue(kAppleLanguages, QStringList{code});
    defaults->sync();
}

void Loc::apply()
{
    // Resolved once, so the table and the locale are set from the same code.
    const AppLanguage r = resolved();
    const QString code = AppLanguages::code(r);
    // Korean reads its keys, apart from the few entries its table holds (the platform's own words).
    LocTables::shared().install(code, LocTables::load(code));
    LocState::set(code);
}

} // namespace tidora
