// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLineEdit;

namespace tidora {

class ClearButton;

/// The desktop's toolbar search field: a rounded field with a magnifying glass, a prompt while
/// empty and a clear button while it holds text. The text is plain, as typed. Main thread.
class SearchField : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 28;

    explicit SearchField(const QString& prompt, QWidget* parent = nullptr);

    QString text() const;
    /// Sets the text without a `textEdited` signal.
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    ClearButton* clearButton() const { return m_clear; }

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The user changed the text (typing or clearing it).
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_edit;
    ClearButton* m_clear;
};

} // namespace tidora
