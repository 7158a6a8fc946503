#pragma once

#include <QWidget>

class QLabel;

namespace tidora {

/// Stands in for a list while it is being scanned: a large spinner over a shimmering secondary
/// text, centred in at least 240 points of height. Fades in when shown. Main thread.
class ScanningView : public QWidget {
    Q_OBJECT
public:
    explicit ScanningView(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QLabel* textLabel() const { return m_text; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text;
};

} // namespace tidora
