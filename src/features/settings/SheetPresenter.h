// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/settings/SheetHost.h"
#include "ui/SheetLayer.h"

#include <QPointer>
#include <functional>

namespace tidora {

/// Keeps one sheet over a window in step with a flag: a new sheet each time the flag turns true,
/// closed when it turns false, and closed by the content's `dismissRequested()`. However the sheet
/// closes, `cleared` runs so the flag goes back to false. Lives inside its owner and is driven by it;
/// the owner is the context of every connection. Main thread.
class SheetPresenter {
public:
    SheetPresenter(QObject* owner, QWidget* window, std::function<void()> cleared);

    /// Opens a sheet around `make()` when `wanted` and none is up; closes the one up when not.
    template <typename Make> void follow(bool wanted, Make make)
    {
        if (!wanted) {
            if (m_sheet)
                m_sheet->close();
            return;
        }
        if (m_sheet)
            return;
        auto* content = make();
        using Content = std::remove_pointer_t<decltype(content)>;
        QObject::connect(content, &Content::dismissRequested, host(content), &QDialog::accept);
        SheetLayer::open(m_sheet);
    }

    /// The content of the sheet on screen, if any.
    QWidget* content() const { return m_sheet ? m_sheet->content() : nullptr; }

private:
    SheetHost* host(QWidget* content);

    QObject* m_owner;
    QWidget* m_window;
    std::function<void()> m_cleared;
    QPointer<SheetHost> m_sheet;
};

} // namespace tidora
