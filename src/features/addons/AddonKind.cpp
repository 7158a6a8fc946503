// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/addons/AddonKind.h"

#include "core/Localization.h"

namespace tidora {

namespace TemplateRoots {

QString raw(TemplateRoot kind)
{
    switch (kind) {
    case TemplateRoot::effects:
        return QStringLiteral("Effects");
    case TemplateRoot::transitions:
        return QStringLiteral("Transitions");
    case TemplateRoot::titles:
        return QStringLiteral("Titles");
    case TemplateRoot::generators:
        return QStringLiteral("Generators");
    case TemplateRoot::compositions:
        return QStringLiteral("Compositions");
    }
    return {};
}

std::optional<TemplateRoot> fromRaw(const QString& text)
{
    for (TemplateRoot kind : allCases)
        if (raw(kind) == text)
            return kind;
    return std::nullopt;
}

QString folder(TemplateRoot kind)
{
    return raw(kind) + QStringLiteral(".localized");
}

std::optional<TemplateRoot> forExt(const QString& extension)
{
    const QString ext = extension.toLower();
    if (ext == QLatin1String("moef"))
        return TemplateRoot::effects;
    if (ext == QLatin1String("motr"))
        return TemplateRoot::transitions;
    if (ext == QLatin1String("moti"))
        return TemplateRoot::titles;
    if (ext == QLatin1String("motn"))
        return TemplateRoot::generators;
    return std::nullopt;
}

std::optional<TemplateRoot> loosely(const QString& name)
{
    const QString text = name.toLower().remove(QStringLiteral(".localized")).trimmed();
    for (TemplateRoot kind : allCases) {
        const QString key = raw(kind).toLower();
        if (text == key || text.startsWith(key + QLatin1Char(' ')))
            return kind;
    }
    return std::nullopt;
}

QString label(TemplateRoot kind)
{
    switch (kind) {
    case TemplateRoot::effects:
        return L("이펙트");
    case TemplateRoot::transitions:
        return L("트랜지션");
    case TemplateRoot::titles:
        return L("타이틀");
    case TemplateRoot::generators:
        return L("제너레이터");
    case TemplateRoot::compositions:
        return L("컴포지션");
    }
    return {};
}

} // namespace TemplateRoots

QString AddonKind::label() const
{
    switch (what) {
    case Case::templates:
        return TemplateRoots::label(root);
    case Case::fxFactory:
        return QStringLiteral("FxFactory");
    case Case::fxPlug:
    case Case::appPlugin:
        return L("플러그인");
    case Case::adobePlugin:
        return L("Adobe 플러그인");
    case Case::adobeTemplate:
        return L("Adobe 템플릿");
    }
    return {};
}

} // namespace tidora
