#include "features/language/LanguagePresenter.h"

#include "features/AppModel.h"
#include "features/language/LanguageSheet.h"
#include "features/settings/SheetHost.h"

namespace tidora {

LanguagePresenter::LanguagePresenter(AppModel& model, Loc& loc, QWidget* window)
    : QObject(window), m_model(model), m_loc(loc), m_window(window)
{
    connect(&model, &AppModel::pickingLanguageChanged, this, &LanguagePresenter::follow);
    follow();
}

LanguageSheet* LanguagePresenter::sheet() const
{
    return m_sheet ? static_cast<LanguageSheet*>(m_sheet->content()) : nullptr;
}

void LanguagePresenter::follow()
{
    if (!m_model.pickingLanguage()) {
        if (m_sheet)
            m_sheet->close();
        return;
    }
    if (m_sheet)
        return;
    auto* content = new LanguageSheet(m_loc);
    auto* sheet = new SheetHost(content, m_window);
    m_sheet = sheet;
    connect(content, &LanguageSheet::dismissRequested, sheet, &QDialog::accept);
    connect(sheet, &QDialog::finished, this, [this] {
        // Gone for good: a new presentation makes a new sheet even before this one is deleted.
        m_sheet = nullptr;
        m_model.setPickingLanguage(false);
    });
    sheet->open();
}

} // namespace tidora
