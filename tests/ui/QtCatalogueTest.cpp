// SPDX-License-Identifier: GPL-3.0-or-later
#include "UiTest.h"

#include "core/Localization.h"
#include "support/ScreenLanguages.h"
#include "ui/QtCatalogue.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

using namespace tidora;

namespace {

/// The interface in a language, Korean again afterwards.
class QtCatalogueTest : public test::UiTest {
protected:
    ~QtCatalogueTest() override { test::useTables(QStringLiteral("ko")); }
};

QString cancelOfAMessageBox()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tidora"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text();
}

// The accept button of Qt's own file dialog, "&Open" in English.
QString openOfAFileDialog()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    return buttons ? buttons->button(QDialogButtonBox::Open)->text() : QString();
}

} // namespace

// Qt's dialogs speak the interface language: Qt's own catalogue where it ships one, the few words of
// our tables where it does not, and Qt's English for English.
TEST_F(QtCatalogueTest, DialogsSpeakTheInterfaceLanguage)
{
    QtCatalogue catalogue;
    if (!catalogue.hasCatalogue(QStringLiteral("de")))
        GTEST_SKIP() << "Qt's catalogues are missing (qt6-translations-l10n; scripts/setup installs it)";
    struct Case {
        const char* code;
        const char* cancel;
        const char* open; // empty: Qt's English
    };
    const Case cases[] = {
        {"de", "Abbrechen", "&Öffnen"},
        {"ja", "キャンセル", "開く(&O)"},
        {"zh-Hans", "取消", "打开(&O)"},
        {"ko", "취소", "열기(&O)"},
        {"en", "Cancel", "&Open"},
        // Qt ships no Swedish: the words our table holds, and Qt's English for the rest.
        {"sv", "Avbryt", "&Open"},
    };
    for (const Case& c : cases) {
        test::useTables(QString::fromLatin1(c.code));
        EXPECT_EQ(cancelOfAMessageBox(), QString::fromUtf8(c.cancel)) << c.code;
        EXPECT_EQ(openOfAFileDialog(), QString::fromUtf8(c.open)) << c.code;
    }
}

TEST(QtCatalogueNames, LocalesOfQtsCataloguesAndOnlyTheLanguageItself)
{
    struct Case {
        const char* code;
        const char* locale;
    };
    for (const Case& c : {Case{"de", "de"}, Case{"zh-Hans", "zh_CN"}, Case{"zh-Hant", "zh_TW"}, Case{"pt-BR", "pt_BR"},
                          Case{"pt-PT", "pt_PT"}, Case{"nb", "nb"}})
        EXPECT_EQ(QtCatalogue::catalogueLocale(QString::fromLatin1(c.code)), QString::fromLatin1(c.locale)) << c.code;

    // A variant the user did not choose is no stand-in: Brazilian words for Portugal, Nynorsk for bokmål.
    QtCatalogue catalogue;
    if (!catalogue.hasCatalogue(QStringLiteral("pt-BR")))
        GTEST_SKIP() << "Qt's catalogues are missing (qt6-translations-l10n; scripts/setup installs it)";
    EXPECT_FALSE(catalogue.hasCatalogue(QStringLiteral("pt-PT")));
    EXPECT_FALSE(catalogue.hasCatalogue(QStringLiteral("nb")));
    QtCatalogue nowhere(QStringLiteral("/nonexistent"));
    EXPECT_FALSE(nowhere.hasCatalogue(QStringLiteral("de")));
}
