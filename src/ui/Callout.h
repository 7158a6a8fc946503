// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

namespace tidora {

/// A tinted note with a symbol: the symbol in the tone's colour, the text wrapping beside it, on a
/// rounded plate of the tone at 10 %. The text may carry **bold** runs; everything else in it is
/// shown as typed. Main thread.
class Callout : public QWidget {
    Q_OBJECT
public:
    enum class Tone { info, success, warning, danger };

    Callout(Tone tone, const QString& symbol, const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    static QColor toneColor(Tone tone);
    QLabel* textLabel() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tone m_tone;
    QLabel* m_text;
};

} // namespace tidora
