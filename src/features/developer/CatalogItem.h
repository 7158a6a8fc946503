// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CleanRequest.h"
#include "core/Risk.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tidora {

/// One entry of a cache catalogue: folders whose chosen children a clean-up moves to the Trash,
/// leaving the folders in place. Value type; built on the background pool, published on the main
/// thread.
struct CatalogItem {
    /// Decides whether a child (full path) of `folders` belongs to the entry. Called on the background
    /// pool, so it holds only copies.
    using Pick = std::function<bool(const QString& child)>;

    QString name;
    /// Display path, beginning with "~/".
    QString path;
    Risk risk = Risk::safe;
    QString consequence;
    /// Absolute folders whose children the entry covers.
    QStringList folders;
    /// Bytes measured by the store; 0 in the catalogue.
    qint64 size = 0;
    bool selected = false;
    /// Bundle identifiers of applications that must not run while the entry is cleaned.
    QStringList quitFirst;
    /// Empty: every child belongs to the entry.
    Pick pick;
    /// Shown with its size but never selected or cleaned.
    bool infoOnly = false;
    /// Set by the store's measurement; empty in the catalogue.
    QList<CleanTarget> targets;

    /// Display path and grade: two entries share a path only with different grades.
    QString id() const { return path + QLatin1Char('#') + QString::number(Risks::number(risk)); }

    /// Every field but `pick`, which has no equality; the measured targets already show what it chose.
    bool operator==(const CatalogItem& o) const
    {
        return name == o.name && path == o.path && risk == o.risk && consequence == o.consequence &&
               folders == o.folders && size == o.size && selected == o.selected && quitFirst == o.quitFirst &&
               bool(pick) == bool(o.pick) && infoOnly == o.infoOnly && targets == o.targets;
    }
};

} // namespace tidora
