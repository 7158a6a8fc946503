// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/AppIndex.h"
#include "features/apps/InstalledApp.h"

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

namespace tidora {

/// Answers "whose folder is this?" for the caches scan, over one installed-application list.
/// Built at the start of a scan and dropped at its end; read-only after construction, so any thread.
/// The pointers it returns point into its own copy of the list and live as long as the index.
class CacheAppIndex {
public:
    explicit CacheAppIndex(QList<InstalledApp> apps);

    /// The application a folder named `name` belongs to: by bundle identifier, by normalised
    /// name, then by an identifier the name extends ("com.example.editor.shipit"); null for none.
    const InstalledApp* match(const QString& name) const;
    /// The installed applications whose identifier has `vendor` as its second part, in list order.
    QList<const InstalledApp*> vendorApps(const QString& vendor) const;
    /// The one application of `vendor` that the sub-folder `name` stands for; null when none or
    /// more than one fit, or when the name has fewer than four letters.
    const InstalledApp* pick(const QString& name, const QString& vendor) const;

    /// Number of user-perceived characters (grapheme clusters) of `text`.
    static qsizetype characters(const QString& text);

private:
    const QList<InstalledApp>& apps() const { return m_index.apps(); }

    AppIndex m_index;
    QHash<QString, qsizetype> m_byName;
    QHash<QString, QList<qsizetype>> m_byVendor;
    /// Lowercased identifier followed by ".", longest first, for the prefix rule.
    QList<std::pair<QString, qsizetype>> m_prefixes;
};

} // namespace tidora
