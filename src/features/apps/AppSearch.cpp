// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/apps/AppSearch.h"

#include <memory>
#include <unicode/ucol.h>
#include <unicode/usearch.h>

namespace tidora::AppSearch {

namespace {

// Finds typed text inside application names with ICU's collation search, tailored to a locale. A
// Matcher compiles the text once, and found() then points that same compiled search at one name
// after another. contains() makes a Matcher for a single name, while filtered() shares one across
// the whole list. Both answer an empty text before making a Matcher, because ICU refuses an empty
// pattern.
const UChar* utf16(const QString& s)
{
    return reinterpret_cast<const UChar*>(s.utf16());
}

/// One compiled search for `text`, run over name after name.
class Matcher {
public:
    Matcher(const QString& text, const QLocale& locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_collator.reset(ucol_open(locale.name().toUtf8().constData(), &status));
        if (U_FAILURE(status))
            return;
        // Secondary strength compares base letters and accents but not case: "cafe" finds "CAFE",
        // not "Café".
        ucol_setStrength(m_collator.get(), UCOL_SECONDARY);
        // ICU wants some text to search in when it compiles the pattern; the pattern will do.
        m_text = text;
        m_search.reset(usearch_openFromCollator(utf16(m_text), int32_t(m_text.size()), utf16(m_text),
                                                int32_t(m_text.size()), m_collator.get(), nullptr, &status));
        if (U_FAILURE(status))
            m_search.reset();
    }

    bool found(const QString& name)
    {
        if (!m_search)
            return name.contains(m_text, Qt::CaseInsensitive);
        if (name.isEmpty())
            return false;
        UErrorCode status = U_ZERO_ERROR;
        // ICU keeps the pointer instead of copying the text, so `name` must stay alive and
        // unchanged until the search below is done. The next call replaces it.
        usearch_setText(m_search.get(), utf16(name), int32_t(name.size()), &status);
        if (U_FAILURE(status))
            return false;
        const int32_t at = usearch_first(m_search.get(), &status);
        return U_SUCCESS(status) && at != USEARCH_DONE;
    }

private:
    struct CloseCollator {
        void operator()(UCollator* c) const { ucol_close(c); }
    };
    struct CloseSearch {
        void operator()(UStringSearch* s) const { usearch_close(s); }
    };
    // The compiled search points into this string and uses the collator. Members are destroyed in
    // reverse order, so the search is closed before either of them goes.
    QString m_text;
    std::unique_ptr<UCollator, CloseCollator> m_collator;
    std::unique_ptr<UStringSearch, CloseSearch> m_search;
};

} // namespace

bool contains(const QString& name, const QString& text, const QLocale& locale)
{
    if (text.isEmpty())
        return true;
    return Matcher(text, locale).found(name);
}

QList<InstalledApp> filtered(const QList<InstalledApp>& apps, const QString& text, const QLocale& locale)
{
    if (text.isEmpty())
        return apps;
    Matcher matcher(text, locale);
    QList<InstalledApp> kept;
    for (const InstalledApp& app : apps)
        if (matcher.found(app.name))
            kept << app;
    return kept;
}

} // namespace tidora::AppSearch
