// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Fmt.h"

#include "core/IcuWallTime.h"
#include "core/Localization.h"

#include <QMutex>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/listformatter.h>
#include <unicode/measunit.h>
#include <unicode/numfmt.h>
#include <unicode/numberformatter.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>

namespace tidora::Fmt {

namespace {

icu::UnicodeString toIcu(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

icu::Locale icuLocale(const QString& code)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::string tag = code.toStdString();
    icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    return U_FAILURE(status) ? icu::Locale("ko") : locale;
}


QString formatWith(const QString& localeId, const QString& pattern, const QDateTime& when)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat fmt(toIcu(pattern), icuLocale(localeId), status);
    if (U_FAILURE(status))
        return QLocale(localeId).toString(when, QLocale::ShortFormat);
    fmt.setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString out;
    fmt.format(wallTimeForIcu(when), out);
    return fromIcu(out);
}

QString bestPattern(const icu::Locale& locale, const char* skeleton)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> gen(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status))
        return QString::fromLatin1(skeleton);
    const icu::UnicodeString p = gen->getBestPattern(icu::UnicodeString(skeleton), status);
    return U_FAILURE(status) ? QString::fromLatin1(skeleton) : fromIcu(p);
}

QString formatUnit(const QString& code, const icu::MeasureUnit& unit, double value, int fractionDigits,
                   UNumberUnitWidth width)
{
    // Setting a formatter up costs far more than formatting with it, and a list formats a size per
    // row: each thread keeps one per language, unit, width and precision.
    using Key = std::tuple<QString, std::string, int, int>;
    thread_local std::map<Key, icu::number::LocalizedNumberFormatter> formatters;
    Key key{code, std::string(unit.getType()) + '/' + unit.getSubtype(), int(width), fractionDigits};
    auto it = formatters.find(key);
    if (it == formatters.end())
        it = formatters
                 .emplace(std::move(key), icu::number::NumberFormatter::withLocale(icuLocale(code))
                                              .unit(unit)
                                              .unitWidth(width)
                                              .precision(icu::number::Precision::maxFraction(fractionDigits)))
                 .first;
    UErrorCode status = U_ZERO_ERROR;
    const auto formatted = it->second.formatDouble(value, status);
    if (U_FAILURE(status))
        return QString::number(value, 'f', fractionDigits);
    const icu::UnicodeString text = formatted.toString(status);
    return U_FAILURE(status) ? QString::number(value, 'f', fractionDigits) : fromIcu(text);
}

} // namespace

QString size(qint64 bytes)
{
    const QString code = LocState::code();
    if (bytes <= 0) {
        QString zero = formatUnit(code, icu::MeasureUnit::getKilobyte(), 0.0, 0, UNUM_UNIT_WIDTH_SHORT);
        return zero.replace(QLatin1String("kB"), QLatin1String("KB"));
    }
    if (bytes < 1000)
        return formatUnit(code, icu::MeasureUnit::getByte(), double(bytes), 0, UNUM_UNIT_WIDTH_FULL_NAME);

    // Decimal units with the precision a file browser uses: whole kilobytes, one decimal for
    // megabytes, two from gigabytes up. A value that rounds up to 1000 moves to the next unit.
    struct Unit {
        icu::MeasureUnit unit;
        double scale;
        int digits;
    };
    const Unit units[] = {
        {icu::MeasureUnit::getKilobyte(), 1e3, 0}, {icu::MeasureUnit::getMegabyte(), 1e6, 1},
        {icu::MeasureUnit::getGigabyte(), 1e9, 2}, {icu::MeasureUnit::getTerabyte(), 1e12, 2},
        {icu::MeasureUnit::getPetabyte(), 1e15, 2},
    };
    const double value = double(bytes);
    size_t i = 0;
    for (; i + 1 < std::size(units); ++i) {
        const double p = std::pow(10.0, units[i].digits);
        if (std::round(value / units[i].scale * p) / p < 1000.0)
            break;
    }
    QString text = formatUnit(code, units[i].unit, value / units[i].scale, units[i].digits, UNUM_UNIT_WIDTH_SHORT);
    // File browsers write the kilobyte with a capital K.
    text.replace(QLatin1String("kB"), QLatin1String("KB"));
    return text;
}

Formatters formatters()
{
    static QMutex lock;
    static std::optional<Formatters> cache;
    const QString code = LocState::code();
    {
        QMutexLocker locker(&lock);
        if (cache && cache->localeId == code)
            return *cache;
    }
    const icu::Locale loc = icuLocale(code);
    Formatters f{code, bestPattern(loc, "yMd"), bestPattern(loc, "MdEEEEjmm"), bestPattern(loc, "yMMMM")};
    QMutexLocker locker(&lock);
    cache = f;
    return f;
}

QString Formatters::date(const QDateTime& when) const
{
    return formatWith(localeId, datePattern, when);
}

QString Formatters::dayTime(const QDateTime& when) const
{
    return formatWith(localeId, dayTimePattern, when);
}

QString Formatters::month(const QDateTime& when) const
{
    return formatWith(localeId, monthPattern, when);
}

QString Formatters::relative(const QDateTime& when, const QDateTime& now) const
{
    // The largest calendar unit that differs names the distance, as a calendar would say it.
    const bool past = when <= now;
    const QDateTime a = past ? when : now;
    const QDateTime b = past ? now : when;
    const QDate da = a.date(), db = b.date();
    int months = (db.year() - da.year()) * 12 + (db.month() - da.month());
    if (db.day() < da.day() || (db.day() == da.day() && b.time() < a.time()))
        --months;
    const qint64 secs = a.secsTo(b);
    const qint64 days = secs / 86400;
    double amount;
    URelativeDateTimeUnit unit;
    if (months >= 12) {
        amount = months / 12;
        unit = UDAT_REL_UNIT_YEAR;
    } else if (months >= 1) {
        amount = months;
        unit = UDAT_REL_UNIT_MONTH;
    } else if (days >= 7) {
        amount = double(days / 7);
        unit = UDAT_REL_UNIT_WEEK;
    } else if (days >= 1) {
        amount = double(days);
        unit = UDAT_REL_UNIT_DAY;
    } else if (secs >= 3600) {
        amount = double(secs / 3600);
        unit = UDAT_REL_UNIT_HOUR;
    } else if (secs >= 60) {
        amount = double(secs / 60);
        unit = UDAT_REL_UNIT_MINUTE;
    } else {
        amount = double(secs);
        unit = UDAT_REL_UNIT_SECOND;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter fmt(icuLocale(localeId), nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE,
                                       status);
    if (U_FAILURE(status))
        return QLocale(localeId).toString(when, QLocale::ShortFormat);
    icu::UnicodeString out;
    fmt.format(past ? -amount : amount, unit, out, status);
    return U_FAILURE(status) ? QLocale(localeId).toString(when, QLocale::ShortFormat) : fromIcu(out);
}

QString number(qint64 value)
{
    // The formatter a plural block's "#" uses, so a count reads the same inside a block and out.
    // One per thread and language, as for the sizes.
    thread_local std::map<QString, std::unique_ptr<icu::NumberFormat>> formatters;
    const QString code = LocState::code();
    auto it = formatters.find(code);
    if (it == formatters.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::NumberFormat> made(icu::NumberFormat::createInstance(icuLocale(code), status));
        if (U_FAILURE(status))
            made.reset();
        it = formatters.emplace(code, std::move(made)).first;
    }
    const icu::NumberFormat* fmt = it->second.get();
    if (!fmt)
        return QString::number(value);
    icu::UnicodeString out;
    fmt->format(int64_t(value), out);
    return fromIcu(out);
}

QString percent(qint64 whole)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto formatted = icu::number::NumberFormatter::withLocale(icuLocale(LocState::code()))
                               .unit(icu::MeasureUnit::getPercent())
                               .formatInt(int64_t(whole), status);
    const icu::UnicodeString text = formatted.toString(status);
    return U_FAILURE(status) ? QString::number(whole) + QLatin1Char('%') : fromIcu(text);
}

QString ago(const std::optional<QDateTime>& when)
{
    if (!when)
        return L("기록 없음");
    const QDateTime now = QDateTime::currentDateTime();
    const QDate day = when->toLocalTime().date();
    const QDate today = now.date();
    // Today and yesterday come from the same formatter as "3 days ago", so a column of them is
    // written alike.
    UDateDirection direction;
    if (day == today)
        direction = UDAT_DIRECTION_THIS;
    else if (day == today.addDays(-1))
        direction = UDAT_DIRECTION_LAST;
    else
        return formatters().relative(*when, now);
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter fmt(icuLocale(LocState::code()), nullptr, UDAT_STYLE_LONG,
                                       UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString out;
    if (U_SUCCESS(status))
        fmt.format(direction, UDAT_ABSOLUTE_DAY, out, status);
    return U_FAILURE(status) || out.isEmpty() ? formatters().relative(*when, now) : fromIcu(out);
}

QString dateTime(const QDateTime& when)
{
    const QString code = LocState::code();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateFormat> fmt(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, icuLocale(code)));
    if (!fmt || U_FAILURE(status))
        return QLocale(code).toString(when, QLocale::ShortFormat);
    fmt->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString out;
    fmt->format(wallTimeForIcu(when), out);
    return fromIcu(out);
}

QString time(const QDateTime& when)
{
    const QString code = LocState::code();
    std::unique_ptr<icu::DateFormat> fmt(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icuLocale(code)));
    if (!fmt)
        return QLocale(code).toString(when.time(), QLocale::ShortFormat);
    fmt->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString out;
    fmt->format(wallTimeForIcu(when), out);
    return fromIcu(out);
}

QString list(const QStringList& names, int max)
{
    Q_ASSERT(max >= 0);
    max = std::max(max, 0);
    const qsizetype shown = std::min<qsizetype>(max, names.size());
    const icu::Locale locale = icuLocale(LocState::code());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> lists(
        icu::ListFormatter::createInstance(locale, ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
    if (U_FAILURE(status) || !lists)
        lists.reset();
    if (max >= names.size()) {
        if (!lists)
            return names.join(QStringLiteral(", "));
        std::vector<icu::UnicodeString> items;
        for (const QString& name : names)
            items.push_back(toIcu(name));
        icu::UnicodeString out;
        lists->format(items.data(), int32_t(items.size()), out, status);
        return U_FAILURE(status) ? names.join(QStringLiteral(", ")) : fromIcu(out);
    }
    // A shortened list has no last pair: the names go between the language's own separator (what
    // stands between the first two of three), and the pattern adds the rest.
    QString separator = QStringLiteral(", ");
    if (lists) {
        const icu::UnicodeString marks[] = {icu::UnicodeString(u'\uE000'), icu::UnicodeString(u'\uE001'),
                                            icu::UnicodeString(u'\uE002')};
        icu::UnicodeString probe;
        lists->format(marks, 3, probe, status);
        const QString text = fromIcu(probe);
        const qsizetype a = text.indexOf(QChar(0xE000)), b = text.indexOf(QChar(0xE001));
        if (U_SUCCESS(status) && a >= 0 && b > a + 1)
            separator = text.mid(a + 1, b - a - 1);
    }
    const QString joined = names.mid(0, shown).join(separator);
    return L("%1$@ 외 %2$@개", joined, Count(names.size() - shown));
}

} // namespace tidora::Fmt
