// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtCatalogue.h"

#include "core/AppLanguage.h"
#include "core/Localization.h"

#include <QFileInfo>
#include <QLibraryInfo>

namespace tidora {

namespace {
// Qt's words our tables hold, for the languages Qt has no catalogue of (Swedish, Greek, Thai, …).
QString fromOurTables(const char* source)
{
    const std::pair<const char*, const char*> words[] = {
        {"&Undo", "실행 취소"}, {"&Redo", "실행 복귀"}, {"Cu&t", "오려두기"},        {"&Copy", "복사하기"},
        {"&Paste", "붙여넣기"}, {"Delete", "삭제"},     {"Select All", "전체 선택"}, {"OK", "확인"},
        {"&OK", "확인"},        {"Cancel", "취소"},     {"&Cancel", "취소"},         {"Close", "닫기"},
        {"&Close", "닫기"},
    };
    for (const auto& [qt, key] : words)
        if (qstrcmp(source, qt) == 0)
            return L(QString::fromUtf8(key));
    return {};
}
} // namespace

QtCatalogue::QtCatalogue(QString folder, QObject* parent) : QTranslator(parent)
{
    for (AppLanguage language : AppLanguages::all()) {
        const QString code = AppLanguages::code(language);
        if (language == AppLanguage::system || language == AppLanguage::en)
            continue;
        // Only the language itself, by its exact file: QTranslator would otherwise settle for a
        // shorter name (qtbase_pt for pt_PT), another language than the one chosen.
        const QString file = folder + QStringLiteral("/qtbase_") + catalogueLocale(code) + QStringLiteral(".qm");
        if (!QFileInfo::exists(file))
            continue;
        auto catalogue = std::make_unique<QTranslator>();
        if (catalogue->load(file))
            m_catalogues.emplace(code, std::move(catalogue));
    }
}

QtCatalogue::~QtCatalogue() = default;

QString QtCatalogue::defaultFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString QtCatalogue::catalogueLocale(const QString& code)
{
    if (code == QLatin1String("zh-Hans"))
        return QStringLiteral("zh_CN");
    if (code == QLatin1String("zh-Hant"))
        return QStringLiteral("zh_TW");
    return QString(code).replace(QLatin1Char('-'), QLatin1Char('_'));
}

QString QtCatalogue::translate(const char* context, const char* source, const char* disambiguation, int n) const
{
    const QString code = LocState::code();
    // Qt's words are English already.
    if (code == QLatin1String("en"))
        return {};
    if (const auto it = m_catalogues.find(code); it != m_catalogues.end()) {
        const QString text = it->second->translate(context, source, disambiguation, n);
        if (!text.isEmpty())
            return text;
    }
    return fromOurTables(source);
}

} // namespace tidora
