// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace tidora {

class RollingLabel;

/// The head of every pane: a large title, a secondary subtitle whose digits roll when it changes
/// (no line at all when empty), and optional controls at the right end, all aligned on their
/// bottom edges; when the two do not fit side by side the controls go below the texts, at the right
/// end. Rises in as the first thing of the pane. Main thread.
class PageHeader : public QWidget {
    Q_OBJECT
public:
    PageHeader(const QString& title, const QString& subtitle, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    /// Replaces the trailing view (null removes it); the header owns it.
    void setTrailing(QWidget* trailing);

    QLabel* titleLabel() const { return m_title; }
    RollingLabel* subtitleLabel() const { return m_subtitle; }
    /// Whether the controls sit beside the texts (else below them).
    bool besideTexts() const;

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void arrange();

    QBoxLayout* m_row;
    QVBoxLayout* m_texts;
    QLabel* m_title;
    RollingLabel* m_subtitle;
    QWidget* m_trailing = nullptr;
};

} // namespace tidora
