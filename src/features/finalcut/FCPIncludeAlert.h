// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/finalcut/FCPKind.h"

#include <QWidget>

class QAbstractButton;

namespace tidora {

/// The question asked before proxies or optimised media join the clean-up, in the application's
/// message-card look: the check grade's symbol, the question and why it needs a look, then
/// "포함하기" and the emphasised "빼 둘게요". Leaving the kind out is the safe answer, so it is what
/// Return gives wherever the focus sits. The owner puts it in a sheet. Main thread.
class FCPIncludeAlert : public QWidget {
    Q_OBJECT

public:
    explicit FCPIncludeAlert(FCPKind kind, QWidget* parent = nullptr);

    FCPKind kind() const { return m_kind; }
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QAbstractButton* keepOutButton() const { return m_keepOut; }
    QAbstractButton* includeButton() const { return m_include; }

Q_SIGNALS:
    /// A button or Return answered: true to include the kind.
    void answered(bool include);
    /// The sheet around the alert closes.
    void dismissRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    FCPKind m_kind;
    QString m_title;
    QString m_message;
    QAbstractButton* m_keepOut = nullptr;
    QAbstractButton* m_include = nullptr;
};

} // namespace tidora
