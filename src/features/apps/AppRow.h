// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/InstalledApp.h"
#include "ui/RowContainer.h"

class QLabel;

namespace tidora {

class ElidedLabel;
class MeasuringDots;

/// One installed application in the list: its icon, its name over when it was last used, and its
/// size, or the measuring dots until the size is known. Pressing it asks for it to be selected.
/// Names come from bundles and are shown as plain text. Main thread.
class AppRow : public RowContainer {
    Q_OBJECT

public:
    explicit AppRow(const InstalledApp& app, QWidget* parent = nullptr);

    /// Shows `app` (same path).
    void update(const InstalledApp& app);
    const InstalledApp& app() const { return m_app; }

    ElidedLabel* nameLabel() const { return m_name; }
    ElidedLabel* lastUsedLabel() const { return m_lastUsed; }
    QLabel* sizeLabel() const { return m_size; }
    MeasuringDots* measuringDots() const { return m_dots; }

Q_SIGNALS:
    /// The row was clicked (or pressed from a screen reader).
    void chosen(const QString& path);

private:
    InstalledApp m_app;
    ElidedLabel* m_name;
    ElidedLabel* m_lastUsed;
    QLabel* m_size;
    MeasuringDots* m_dots;
};

} // namespace tidora
