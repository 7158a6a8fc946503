// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/apps/Leftover.h"

#include <QWidget>

class QLabel;

namespace tidora {

class ElidedLabel;
class SelectBox;

/// One related file in the application detail: a box only for a file not graded safe (safe files
/// always go with the application), its kind, for such a file the amber warning that it may hold
/// the user's own data, its path with the home as "~", cut in the middle, and its size, in the
/// primary colour while it is chosen. Paths are plain text. Main thread.
class LeftoverRow : public QWidget {
    Q_OBJECT

public:
    /// `choosable`: every file gets a box, graded safe or not (the files of an application that stays
    /// installed go only when the user picks them).
    explicit LeftoverRow(const Leftover& file, bool choosable = false, QWidget* parent = nullptr);

    /// Shows `file` (same path).
    void update(const Leftover& file);
    const Leftover& file() const { return m_file; }

    /// Null for a file graded safe, unless the row is choosable.
    SelectBox* selectBox() const { return m_box; }
    QLabel* kindLabel() const { return m_kind; }
    /// Null for a file graded safe.
    QLabel* warningLabel() const { return m_warning; }
    ElidedLabel* pathLabel() const { return m_path; }
    QLabel* sizeLabel() const { return m_size; }

Q_SIGNALS:
    /// The box was pressed; the view flips the file's choice.
    void toggled(const QString& path);

private:
    Leftover m_file;
    SelectBox* m_box = nullptr;
    QLabel* m_kind;
    QLabel* m_warning = nullptr;
    ElidedLabel* m_path;
    QLabel* m_size;
};

} // namespace tidora
