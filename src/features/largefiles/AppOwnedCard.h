// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"
#include "features/largefiles/LargeSort.h"
#include "ui/CardContainer.h"

#include <QHash>
#include <QList>

class QLabel;
class QVBoxLayout;

namespace tidora {

class AnimatedValue;
class Pressable;

/// The card of large files that applications own: a header that opens and closes it (count, a
/// word on why they are left alone, their total, a turning chevron) and, while open, one group per
/// owner with the application it stands for, a link into the applications pane and the files,
/// which can only be shown in the file manager. Names are shown as plain text. Main thread.
class AppOwnedCard : public CardContainer {
    Q_OBJECT

public:
    explicit AppOwnedCard(QWidget* parent = nullptr);

    /// Shows the owned files (store order) with their total; `apps` is the installed list the
    /// groups look their application up in.
    void setFiles(const QList<LargeFile>& owned, qint64 total, const QList<InstalledApp>& apps);
    void setOpen(bool open);
    bool isOpen() const { return m_open; }

    Pressable* header() const { return m_header; }
    QLabel* titleLabel() const { return m_title; }
    /// Degrees the chevron is turned by now: 90 open, 0 closed.
    qreal chevronAngle() const;
    /// The owner texts of the groups shown, in order (empty while closed).
    QStringList groupOwners() const;
    /// The "앱에서 보기" link of the group of `owner`; null when that group found no application or
    /// the card is closed.
    Pressable* openAppLink(const QString& owner) const;

Q_SIGNALS:
    /// The header was clicked; the pane flips whether the card is open.
    void headerClicked();
    void openAppRequested(const QString& bundlePath);
    void revealRequested(const QString& path);

private:
    void rebuild();
    QWidget* groupRow(const OwnerGroup& group);
    QWidget* fileRow(const LargeFile& file);

    qreal m_textScale;
    Pressable* m_header;
    QLabel* m_title;
    QLabel* m_total;
    QWidget* m_chevron;
    AnimatedValue* m_angle;
    QWidget* m_groups;
    QVBoxLayout* m_groupsLayout;
    QList<LargeFile> m_owned;
    QList<InstalledApp> m_apps;
    QStringList m_owners;
    QHash<QString, Pressable*> m_links;
    bool m_open = false;
};

} // namespace tidora
