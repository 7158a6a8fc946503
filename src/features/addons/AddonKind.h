// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace tidora {

/// The five kinds of Motion template, in the order of every list and search.
enum class TemplateRoot { effects, transitions, titles, generators, compositions };

namespace TemplateRoots {
inline constexpr std::array<TemplateRoot, 5> allCases{TemplateRoot::effects, TemplateRoot::transitions,
                                                      TemplateRoot::titles, TemplateRoot::generators,
                                                      TemplateRoot::compositions};
/// "Effects", "Transitions", "Titles", "Generators", "Compositions".
QString raw(TemplateRoot kind);
/// The kind whose raw value is exactly `raw`; nothing for any other text.
std::optional<TemplateRoot> fromRaw(const QString& raw);
/// The kind folder, the raw value followed by ".localized", matched exactly.
QString folder(TemplateRoot kind);
/// The kind of a template file extension, compared lower-cased; compositions have none.
std::optional<TemplateRoot> forExt(const QString& extension);
/// The kind a folder name stands for when written loosely: any case, without ".localized", or with
/// words after the kind ("titles 2", "Effects copy").
std::optional<TemplateRoot> loosely(const QString& name);
/// The kind's name in the interface language, looked up on every call.
QString label(TemplateRoot kind);
} // namespace TemplateRoots

/// What an add-on is. Equal when the case and, for a template, its kind are equal.
struct AddonKind {
    enum class Case { templates, fxFactory, fxPlug, appPlugin, adobePlugin, adobeTemplate };

    Case what = Case::templates;
    TemplateRoot root = TemplateRoot::effects; ///< meaningful for templates only

    static AddonKind templateOf(TemplateRoot root) { return {Case::templates, root}; }
    static AddonKind of(Case what) { return {what, TemplateRoot::effects}; }

    bool isTemplate() const { return what == Case::templates; }
    /// Plug-ins of the kinds that can hide effects: FxFactory products, FxPlug bundles and extensions.
    bool isEffectPlugin() const { return what == Case::fxFactory || what == Case::fxPlug || what == Case::appPlugin; }
    /// The kind as shown; "FxFactory" is the one label not translated.
    QString label() const;

    bool operator==(const AddonKind& other) const
    {
        return what == other.what && (what != Case::templates || root == other.root);
    }
};

} // namespace tidora
