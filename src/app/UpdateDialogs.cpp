#include "app/UpdateDialogs.h"

#include "core/Localization.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tidora::UpdateDialogs {

namespace {
QMessageBox* makeBox(const QString& text)
{
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("Tidora"));
    box->setIcon(QMessageBox::Information);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setWindowModality(Qt::WindowModal);
    return box;
}
} // namespace

void attach(UpdateEngine::Options& options)
{
    options.confirm = [](const QString& question, std::function<void(bool)> answer) {
        QMessageBox* box = makeBox(question);
        QPushButton* install = box->addButton(L("설치하고 다시 열기"), QMessageBox::AcceptRole);
        box->addButton(L("나중에"), QMessageBox::RejectRole);
        box->setDefaultButton(install);
        QObject::connect(box, &QMessageBox::finished, box,
                         [box, install, answer = std::move(answer)] { answer(box->clickedButton() == install); });
        box->open();
    };
    options.inform = [](const QString& message) {
        QMessageBox* box = makeBox(message);
        box->addButton(QMessageBox::Ok);
        box->open();
    };
}

} // namespace tidora::UpdateDialogs
