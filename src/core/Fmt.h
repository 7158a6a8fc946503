// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace tidora {

/// Display texts for sizes, dates and name lists in the interface language (not the system's).
/// Stateless apart from a locked cache of date patterns, so any thread may call it.
namespace Fmt {

/// Allocated bytes as a file browser shows them (decimal units); zero kilobytes for zero or less.
QString size(qint64 bytes);
/// A count with the language's digit grouping ("1 234" in French).
QString number(qint64 value);
/// A whole percentage as the language writes it ("88 %" in German, "%88" in Turkish).
QString percent(qint64 whole);

/// Date patterns for the current interface locale, cached until the locale changes.
struct Formatters {
    QString localeId;
    QString datePattern;    // from the skeleton "yMd"
    QString dayTimePattern; // from the skeleton "MdEEEEjmm"
    QString monthPattern;   // from the skeleton "yMMMM"

    QString date(const QDateTime& when) const;
    QString dayTime(const QDateTime& when) const;
    /// Month name and year ("May 2024", "2024년 5월").
    QString month(const QDateTime& when) const;
    /// Relative text ("3 days ago", "last week") of `when` seen from `now`, named units where the
    /// language has them.
    QString relative(const QDateTime& when, const QDateTime& now) const;
};
Formatters formatters();

QString ago(const std::optional<QDateTime>& when);
QString dateTime(const QDateTime& when);
QString time(const QDateTime& when);
/// All names as the language lists them ("A, B, and C", "A、B、C"); when more than `max`, the first
/// `max` joined with the language's list separator plus a count of the rest.
QString list(const QStringList& names, int max);

} // namespace Fmt
} // namespace tidora
