// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/LocText.h"
#include "core/Risk.h"
#include "core/RunningOwner.h"
#include "platform/ItemIdentity.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

namespace tidora {

/// One item of a clean request. Value type; equal only when the five fields the pane sets are equal
/// (two targets for one path with different sizes differ); what was recorded of it is no part of that.
struct CleanTarget {
    /// The file or folder to move, as an absolute, cleaned path.
    QString url;
    /// Allocated bytes the pane measured; recorded and summed, never measured again.
    qint64 size = 0;
    /// Moved only after the target with this path has moved in the same run.
    std::optional<QString> dependsOn;
    /// Another copy with the same content that must survive.
    std::optional<QString> sameContentAs;
    /// A path that must still exist after the move (`requires` is a C++ keyword).
    std::optional<QString> requiresPath;
    /// The item `url` led to when it was reviewed: only that very item may move. Recorded when the
    /// confirmation opens (CleanRequest::recordReviewed) unless the pane recorded it already.
    std::optional<ItemIdentity> reviewed{};

    bool operator==(const CleanTarget& o) const
    {
        return url == o.url && size == o.size && dependsOn == o.dependsOn && sameContentAs == o.sameContentAs &&
               requiresPath == o.requiresPath;
    }
};

inline size_t qHash(const CleanTarget& t, size_t seed = 0) noexcept
{
    return qHashMulti(seed, t.url, t.size, t.dependsOn.value_or(QString()), t.sameContentAs.value_or(QString()),
                      t.requiresPath.value_or(QString()));
}

/// One graded sentence on what removing an item does.
struct Consequence {
    QUuid id = QUuid::createUuid();
    Risk risk = Risk::safe;
    QString text;
};

/// One clean-up proposed by a pane and waiting for confirmation. Built on the main thread; the
/// pre-flight and the completion action run there too. Its identity is `id`. The texts arrive
/// already translated; nothing in it is computed from the rest.
struct CleanRequest {
    QUuid id = QUuid::createUuid();
    QString title;
    QString message;
    /// A bundle or image file whose icon the sheet shows; the core has no image type of its own.
    std::optional<QString> icon;
    /// Symbol shown when there is no icon.
    QString symbol;
    QList<Consequence> consequences;
    std::optional<QString> footnote;
    QList<CleanTarget> targets;
    QString historySymbol;
    QString historyTitle;
    QString historyDetail;
    /// The same texts kept as key and values, so the history writes them in the language shown.
    std::optional<LocText> historyTitleText;
    std::optional<LocText> historyDetailText;
    void setHistoryTitle(const LocText& text)
    {
        historyTitle = text.render();
        historyTitleText = text;
    }
    void setHistoryDetail(const LocText& text)
    {
        historyDetail = text.render();
        historyDetailText = text;
    }
    QString confirmLabel;
    /// Runs after confirmation, before anything moves; a returned text stops the run and is its failure.
    std::function<QCoro::Task<std::optional<QString>>()> preflight;
    bool preflightQuits = false;
    /// Target path → the applications whose running keeps it in place (bundles by identifier, Linux
    /// applications by what runs): the target stays while any of them runs.
    QHash<QString, QList<RunningOwner>> skipWhileRunning;
    /// Called once with the paths (as they were before the move) of the targets that moved.
    std::function<void(const QSet<QString>&)> onComplete = [](const QSet<QString>&) {};

    /// The targets a run may move: outermost, not in cloud storage, allowed by the safety guard, in
    /// input order. Every refusal is logged. Blocking (reads bundles and links); any thread.
    QList<CleanTarget> uniqueTargets() const { return uniqueTargets(targets); }
    /// The outermost, non-cloud targets the safety guard refuses, in input order. Nothing is logged.
    QList<CleanTarget> guardedTargets() const { return guardedTargets(targets); }

    /// The same on a bare list, so a background check needs no copy of the callbacks.
    static QList<CleanTarget> uniqueTargets(const QList<CleanTarget>& targets);
    static QList<CleanTarget> guardedTargets(const QList<CleanTarget>& targets);
    /// Bundle identifiers of the targets named "*.app" (exact case) whose bundle can be read: the
    /// guard lets their own data go with them.
    static QSet<QString> removingApps(const QList<CleanTarget>& targets);
    /// `targets` with `reviewed` recorded, now, for each that has none yet. Blocking (walks every
    /// path); any thread.
    static QList<CleanTarget> recordReviewed(QList<CleanTarget> targets);
};

} // namespace tidora
