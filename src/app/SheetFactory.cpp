#include "app/SheetFactory.h"

#include "core/Localization.h"
#include "ui/Fonts.h"
#include "ui/Labels.h"
#include "ui/SecondaryButton.h"
#include "ui/SystemColors.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tidora {

namespace {
// A plain sheet with a title and a close button, for a sheet whose real view is not there.
QDialog* placeholderSheet(const QString& name, const QString& title, QWidget* parent)
{
    auto* sheet = new QDialog(parent);
    sheet->setObjectName(name);
    sheet->setWindowTitle(title);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(16);
    column->addWidget(Labels::make(title, Fonts::headline(), SystemColors::primary(), true, sheet));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* close = new SecondaryButton(L("닫기"), 32);
    QObject::connect(close, &QAbstractButton::clicked, sheet, &QDialog::reject);
    row->addWidget(close);
    column->addLayout(row);
    sheet->resize(420, sheet->sizeHint().height());
    return sheet;
}
} // namespace

QDialog* createAccessGuide(AppModel& model, QWidget* parent)
{
    Q_UNUSED(model);
    return placeholderSheet(QStringLiteral("access-guide"), L("전체 디스크 접근 켜기"), parent);
}

QDialog* createLanguageSheet(AppModel& model, Loc& loc, QWidget* parent)
{
    Q_UNUSED(model);
    Q_UNUSED(loc);
    return placeholderSheet(QStringLiteral("language-sheet"), L("언어"), parent);
}

} // namespace tidora
