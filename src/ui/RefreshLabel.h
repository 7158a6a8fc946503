// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <optional>

namespace tidora {

class SymbolView;
class AnimatedValue;

/// The label of a rescan button: a circular arrow that spins while a scan runs and, when a title
/// is given, the title, which reads "살펴보는 중…" (translated) during the scan, cross-fading
/// between the two. It takes the font and text colour of the button that holds it. Main thread.
class RefreshLabel : public QWidget {
    Q_OBJECT
public:
    explicit RefreshLabel(const std::optional<QString>& title = std::nullopt, bool busy = false,
                          QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setTitle(const std::optional<QString>& title);
    /// The text shown now (empty without a title).
    QString shownText() const;
    SymbolView* arrow() const { return m_arrow; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::optional<QString> m_title;
    bool m_busy;
    QString m_oldText;
    SymbolView* m_arrow;
    AnimatedValue* m_fade;
};

} // namespace tidora
