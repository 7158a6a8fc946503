// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Localization.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <type_traits>
#include <vector>

namespace tidora {

/// A size handed to `Lt`, written through `Fmt::size` in the language shown.
struct Bytes {
    qint64 value = 0;
};

/// A text kept as its Korean key and values rather than as words, so it can be written again in
/// whatever language is shown later (a history entry outlives a language switch). Value type.
struct LocText {
    struct Arg {
        enum class Kind { text, count, size, list, nested };
        Kind kind = Kind::text;
        QString text;       // text
        qint64 number = 0;  // count, size; the most names shown for a list
        QStringList names;  // list
        std::vector<LocText> nested;
        bool operator==(const Arg&) const = default;
    };

    QString key; // empty for a bare list of names
    QList<Arg> args;

    /// Names as `Fmt::list` joins them, in the language shown.
    static LocText list(const QStringList& names, int max);
    static Arg arg(const QString& text) { return {Arg::Kind::text, text, 0, {}, {}}; }
    static Arg arg(Count count) { return {Arg::Kind::count, {}, count.value, {}, {}}; }
    static Arg arg(Bytes size) { return {Arg::Kind::size, {}, size.value, {}, {}}; }
    static Arg arg(const LocText& text) { return {Arg::Kind::nested, {}, 0, {}, {text}}; }

    /// The text in the language shown now.
    QString render() const;
    bool operator==(const LocText&) const = default;
};

/// `L` kept for later: the same key and values, rendered whenever the text is shown.
template <typename... Values>
LocText Lt(const char* key, const Values&... values)
{
    [[maybe_unused]] const auto toArg = [](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, Count> || std::is_same_v<T, Bytes> || std::is_same_v<T, LocText>)
            return LocText::arg(value);
        else
            return LocText::arg(QString(value));
    };
    return LocText{QString::fromUtf8(key), QList<LocText::Arg>{toArg(values)...}};
}

} // namespace tidora
