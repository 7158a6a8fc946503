// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/clean/ConfirmPresenter.h"

#include "features/AppModel.h"
#include "features/clean/ConfirmSheet.h"
#include "ui/SheetLayer.h"

#include <QWidget>

namespace tidora {

ConfirmPresenter::ConfirmPresenter(AppModel& model, QWidget* window)
    : QObject(window), m_model(model), m_window(window)
{
    connect(&model, &AppModel::requestChanged, this, &ConfirmPresenter::follow);
    follow();
}

void ConfirmPresenter::follow()
{
    const auto& request = m_model.request();
    const bool shown = m_sheet && !m_sheet->isDismissed();
    if (shown && request && m_sheet->requestId() == request->id)
        return;
    if (shown)
        m_sheet->dismiss();
    if (!request)
        return;
    auto* sheet = new ConfirmSheet(*request, &m_model, m_window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    SheetLayer::open(sheet);
}

} // namespace tidora
