// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/largefiles/LargeFile.h"
#include "ui/ChoosableRow.h"

class QLabel;
class QToolButton;

namespace tidora {

class ElidedLabel;
class PathLabel;
class SizeBar;

/// One of the user's own large files: selection box, icon, name over its type (its folder while
/// hovered), size with a bar against the largest own file, creation date, last use and a button
/// that shows it in the file manager. Shows a file; the store holds the choice. Main thread.
class LargeFileRow : public ChoosableRow {
    Q_OBJECT

public:
    // Column widths shared with the list's heading, in points.
    static constexpr int kLeading = 62; ///< the box, the gap and the icon
    static constexpr int kSize = 170;
    static constexpr int kCreated = 96;
    static constexpr int kLastUsed = 92;
    static constexpr int kReveal = 28;

    /// The date columns' widths in the current language and text size: the widest date or
    /// relative time they may show and their heading at its smallest, never narrower than
    /// kCreated and kLastUsed.
    static int createdWidth(qreal textScale);
    static int lastUsedWidth(qreal textScale);

    LargeFileRow(const LargeFile& file, double largest, QWidget* parent = nullptr);

    /// Shows `file` (same path) with the bar measured against `largest`.
    void update(const LargeFile& file, double largest);
    const LargeFile& file() const { return m_file; }

    ElidedLabel* nameLabel() const { return m_name; }
    ElidedLabel* kindLabel() const { return m_kind; }
    PathLabel* pathLabel() const { return m_path; }
    SizeBar* sizeBar() const { return m_bar; }
    QLabel* sizeLabel() const { return m_size; }
    QLabel* createdLabel() const { return m_created; }
    QLabel* lastUsedLabel() const { return m_lastUsed; }
    QToolButton* revealButton() const { return m_reveal; }

    /// A borderless magnifying-glass button `width` points wide that asks to show a file in the
    /// file manager; shared with the card of application-owned files.
    static QToolButton* makeRevealButton(int width);

Q_SIGNALS:
    void revealRequested(const QString& path);

private:
    LargeFile m_file;
    qreal m_textScale;
    QLabel* m_icon;
    ElidedLabel* m_name;
    ElidedLabel* m_kind;
    PathLabel* m_path;
    QLabel* m_size;
    SizeBar* m_bar;
    QLabel* m_created;
    QLabel* m_lastUsed;
    QToolButton* m_reveal;
};

} // namespace tidora
