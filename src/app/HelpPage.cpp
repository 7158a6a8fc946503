// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HelpPage.h"

#include "core/AppInfo.h"
#include "core/Localization.h"

namespace tidora::HelpPage {

std::optional<QUrl> absoluteAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QUrl website()
{
    static const QUrl site = [] {
        if (const auto text = AppInfo::main().string(QStringLiteral("TidoraWebsite")))
            if (const auto url = absoluteAddress(*text))
                return *url;
        return QUrl(QString::fromLatin1(kDefaultWebsite));
    }();
    return site;
}

QUrl address()
{
    return address(website(), LocState::code());
}

QUrl address(const QUrl& site, const QString& code)
{
    const QString suffix =
        code == QLatin1String("en") ? QStringLiteral("/") : QLatin1Char('/') + code.toLower() + QLatin1Char('/');
    QString base = site.toString();
    qsizetype start = 0;
    qsizetype end = base.size();
    while (start < end && base.at(start) == QLatin1Char('/'))
        ++start;
    while (end > start && base.at(end - 1) == QLatin1Char('/'))
        --end;
    base = base.mid(start, end - start);
    return absoluteAddress(base + suffix + QStringLiteral("#how")).value_or(site);
}

} // namespace tidora::HelpPage
