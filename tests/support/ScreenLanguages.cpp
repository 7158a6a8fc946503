#include "support/ScreenLanguages.h"

#include "core/AppPaths.h"
#include "core/Loc.h"
#include "core/Localization.h"
#include "ui/Motion.h"

#include <QApplication>
#include <QHash>

namespace tidora::test {

void prepareOffscreen()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", TIDORA_TEST_ROOT);
}

void prepareScreens()
{
    QApplication::setApplicationName(QStringLiteral("Tidora"));
    Motion::setEnabled(false);
}

const QList<ScreenVariant>& screenVariants()
{
    static const QList<ScreenVariant> variants{
        {AppLanguage::ko, QStringLiteral("ko"), false},
        {AppLanguage::en, QStringLiteral("en"), false},
        {AppLanguage::en, QStringLiteral("en-large"), true},
    };
    return variants;
}

void useLargeText(bool on)
{
    AppPaths::defaults()->setValue(QStringLiteral("largeText"), on);
}

void useTables(const QString& code)
{
    LocTables::shared().install(code, code == QLatin1String("ko") ? QHash<QString, QString>{} : LocTables::load(code));
    LocState::set(code);
}

void useLanguage(AppLanguage language, bool largeText)
{
    useLargeText(largeText);
    Loc::shared().setLanguage(language);
}

} // namespace tidora::test
