// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tidora {

/// Installed applications by bundle identifier: the stand-in for asking the workspace which
/// application has an identifier, answered from one list instead of a search per question.
/// Built once per scan from the installed-application list; read-only afterwards, so any thread.
/// The pointers it returns point into its own copy of the list and live as long as the index.
class AppIndex {
public:
    explicit AppIndex(QList<InstalledApp> apps = {});

    /// The first application of the list with identifier `id`, compared without regard to case as
    /// bundle identifiers are; null for none and for an empty identifier.
    const InstalledApp* byIdentifier(const QString& id) const;
    const QList<InstalledApp>& apps() const { return m_apps; }

private:
    QList<InstalledApp> m_apps;
    QHash<QString, qsizetype> m_byID;
};

} // namespace tidora
