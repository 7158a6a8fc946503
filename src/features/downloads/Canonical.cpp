// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/downloads/Canonical.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace tidora::Canonical {

namespace {

icu::UnicodeString toIcu(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

QString normalized(const QString& text, const icu::Normalizer2* form)
{
    UErrorCode status = U_ZERO_ERROR;
    if (!form)
        return text;
    const icu::UnicodeString in = toIcu(text);
    if (form->isNormalized(in, status) && U_SUCCESS(status))
        return text;
    status = U_ZERO_ERROR;
    const icu::UnicodeString out = form->normalize(in, status);
    return U_SUCCESS(status) ? fromIcu(out) : text;
}

} // namespace

QString lower(const QString& text)
{
    icu::UnicodeString s = toIcu(text);
    s.toLower(icu::Locale::getRoot());
    return fromIcu(s);
}

QString nfc(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    return normalized(text, icu::Normalizer2::getNFCInstance(status));
}

QString nfd(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    return normalized(text, icu::Normalizer2::getNFDInstance(status));
}

QStringList forms(const QString& text)
{
    QStringList list{text};
    for (const QString& form : {nfc(text), nfd(text)})
        if (!list.contains(form))
            list << form;
    return list;
}

QStringList characters(const QString& text)
{
    QStringList list;
    UErrorCode status = U_ZERO_ERROR;
    // A break iterator per thread: making one loads rules, using one keeps state.
    thread_local std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (!breaks) {
        for (const QChar c : text)
            list << QString(c);
        return list;
    }
    const icu::UnicodeString s = toIcu(text);
    breaks->setText(s);
    for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next())
        list << text.mid(start, end - start);
    return list;
}

} // namespace tidora::Canonical
