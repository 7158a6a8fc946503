// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTranslator>
#include <map>
#include <memory>

namespace tidora {

/// Qt's own words (the buttons of its dialogs, a text field's menu) in the interface language: Qt's
/// catalogue for that language (qtbase_<locale>.qm, Debian's qt6-translations-l10n), and where Qt
/// ships none, or its catalogue lacks a word, the few words our tables hold. The language is read on
/// every lookup, so a change of language shows in what is built after it. The catalogues of all the
/// interface languages are opened when this is made (each is mapped, not read): a lookup runs under
/// Qt's lock of its translators, where no translator may be made or destroyed. Immutable once made;
/// any thread.
class QtCatalogue : public QTranslator {
public:
    /// `folder` holds Qt's catalogues; by default where this Qt keeps them.
    explicit QtCatalogue(QString folder = defaultFolder(), QObject* parent = nullptr);
    ~QtCatalogue() override;

    static QString defaultFolder();
    /// The locale name Qt's catalogues use for an interface language code: "zh_CN" for "zh-Hans",
    /// "pt_BR" for "pt-BR", "de" for "de".
    static QString catalogueLocale(const QString& code);
    /// Whether Qt's catalogue for `code` is in the folder (and reads).
    bool hasCatalogue(const QString& code) const { return m_catalogues.count(code) > 0; }

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation = nullptr,
                      int n = -1) const override;

private:
    std::map<QString, std::unique_ptr<QTranslator>> m_catalogues;
};

} // namespace tidora
