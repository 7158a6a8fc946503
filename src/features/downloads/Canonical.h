// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tidora {

/// Unicode text as people see it, through ICU: case mapping, canonical equivalence and
/// user-perceived characters (grapheme clusters). Pure; any thread.
namespace Canonical {

/// Full lowercase mapping, the same in every language.
QString lower(const QString& text);
QString nfc(const QString& text);
QString nfd(const QString& text);
/// `text` as given, then composed, then decomposed, each form once.
QStringList forms(const QString& text);
/// The user-perceived characters of `text`, in order.
QStringList characters(const QString& text);

} // namespace Canonical

} // namespace tidora
