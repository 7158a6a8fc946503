#pragma once

#include "core/CleanRequest.h"
#include "core/Risk.h"

#include <QList>
#include <QString>

namespace tidora {

/// One entry of a cache catalogue; identified by its display path and grade.
struct CatalogItem {
    QString name;
    /// Display path, beginning with "~/".
    QString path;
    Risk risk = Risk::safe;
    QString consequence;
    /// Bytes measured by the store; 0 in the catalogue.
    qint64 size = 0;
    bool selected = false;
    /// Shown with its size but never selected or cleaned.
    bool infoOnly = false;
    /// Set by the store's measurement; empty in the catalogue.
    QList<CleanTarget> targets;

    bool operator==(const CatalogItem&) const = default;
};

} // namespace tidora
