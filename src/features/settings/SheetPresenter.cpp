// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/SheetPresenter.h"

namespace tidora {

SheetPresenter::SheetPresenter(QObject* owner, QWidget* window, std::function<void()> cleared)
    : m_owner(owner), m_window(window), m_cleared(std::move(cleared))
{
}

SheetHost* SheetPresenter::host(QWidget* content)
{
    auto* sheet = new SheetHost(content, m_window);
    m_sheet = sheet;
    QObject::connect(sheet, &QDialog::finished, m_owner, [this] {
        // Gone for good: a new presentation makes a new sheet even before this one is deleted.
        m_sheet = nullptr;
        m_cleared();
    });
    return sheet;
}

} // namespace tidora
