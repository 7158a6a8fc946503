// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;

namespace tidora {

class SymbolView;

/// Stands in for an empty list: a large green symbol, a title and an optional message, centred in
/// at least 240 points of height. The symbol bounces once whenever the title changes. Grows in
/// from 96 % and fades in when shown. Main thread.
class EmptyStateView : public QWidget {
    Q_OBJECT
public:
    EmptyStateView(const QString& symbol, const QString& title, const QString& message = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setMessage(const QString& message);
    void setSymbol(const QString& symbol);
    SymbolView* symbolView() const { return m_symbol; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    SymbolView* m_symbol;
    QLabel* m_title;
    QLabel* m_message;
};

} // namespace tidora
