#pragma once

#include <QWidget>

class QLabel;

namespace tidora {

/// A mini spinner followed by a short shimmering secondary text, shown beside content that is still
/// being worked on. Fades in when shown. Main thread.
class BusyTag : public QWidget {
    Q_OBJECT
public:
    explicit BusyTag(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    QLabel* textLabel() const { return m_text; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text;
};

} // namespace tidora
