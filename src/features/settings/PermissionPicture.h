// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace tidora {

/// A small drawing of the file manager's Properties › Permissions for one folder: its name, and the
/// owner's access set to "없음" or to reading its files. The guide flips it once a second to show the
/// one change the user has to make. Paints only; takes no input. Main thread.
class PermissionPicture : public QWidget {
public:
    /// `folderName` is shown as plain text, elided when it does not fit.
    PermissionPicture(const QString& folderName, qreal scale, QWidget* parent = nullptr);

    void setGranted(bool granted);
    bool granted() const { return m_granted; }
    const QString& folderName() const { return m_folder; }

    static constexpr int kWidth = 300;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_folder;
    QString m_heading;
    QString m_access;
    QString m_none;
    QString m_read;
    qreal m_scale;
    bool m_granted = false;
};

} // namespace tidora
