// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TextStamp.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace tidora::test {

namespace {

// "%1$@ files" → ^(.+) files$; a "%%" is one per cent sign.
QRegularExpression patternOf(const QString& text)
{
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+\\$)?@"));
    QString pattern = QStringLiteral("^");
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        pattern += QRegularExpression::escape(text.mid(from, m.capturedStart() - from)) + QStringLiteral("(.+)");
        from = m.capturedEnd();
    }
    pattern += QRegularExpression::escape(text.mid(from)) + QLatin1Char('$');
    return QRegularExpression(pattern.replace(QStringLiteral("%%"), QStringLiteral("%")));
}

} // namespace

QStringList stampLines(const QStringList& painted, const QHash<QString, QString>& table)
{
    const QSet<QString> shown(painted.begin(), painted.end());
    QSet<QString> lines;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QString& text = it.value();
        if (text.isEmpty() || text.contains(QLatin1String("plural")) || text.contains(QLatin1Char('\t')) ||
            text.contains(QLatin1Char('\n')) || it.key().contains(QLatin1Char('\t')) ||
            it.key().contains(QLatin1Char('\n')))
            continue;
        // A text of placeholders alone ("%1$@") would match any line and says nothing of the words.
        QString words = text;
        words.remove(QRegularExpression(QStringLiteral("%(\\d+\\$)?@")));
        if (std::none_of(words.cbegin(), words.cend(), [](QChar c) { return c.isLetter(); }))
            continue;
        bool seen = shown.contains(text);
        if (!seen && text.contains(QLatin1Char('%'))) {
            const QRegularExpression pattern = patternOf(text);
            seen = std::any_of(shown.cbegin(), shown.cend(),
                               [&](const QString& line) { return pattern.match(line).hasMatch(); });
        }
        if (seen)
            lines.insert(it.key() + QLatin1Char('\t') + text);
    }
    QStringList sorted(lines.begin(), lines.end());
    sorted.sort();
    return sorted;
}

QStringList staleLines(const QStringList& stamp, const QHash<QString, QString>& table)
{
    QStringList stale;
    for (const QString& line : stamp) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (line.isEmpty() || tab < 0)
            continue;
        const QString key = line.left(tab);
        if (!table.contains(key) || table.value(key) != line.mid(tab + 1))
            stale << line;
    }
    return stale;
}

} // namespace tidora::test
