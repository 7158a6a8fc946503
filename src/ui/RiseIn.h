// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace tidora {

class AnimatedValue;

/// The entrance of page headers and pane sections: the view fades in while rising 10 points, the
/// higher its index the later (40 ms per step, at most 0.4 s). It plays once, when the view first
/// comes on screen; the view keeps its full layout space throughout, only its drawing moves.
/// Owned by the view it animates; main thread.
class RiseIn : public QObject {
    Q_OBJECT
public:
    /// Attaches the entrance to `view` (once; a second call only changes the index).
    static RiseIn* apply(QWidget* view, int index);
    /// The delay before a view of this index starts, in milliseconds.
    static int delayMs(int index);

    bool hasPlayed() const { return m_played; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RiseIn(QWidget* view, int index);
    void play();

    QWidget* m_view;
    int m_index;
    bool m_played = false;
    AnimatedValue* m_shown;
};

/// `RiseIn::apply(view, index)`, as the panes spell it.
inline RiseIn* riseIn(QWidget* view, int index)
{
    return RiseIn::apply(view, index);
}

} // namespace tidora
