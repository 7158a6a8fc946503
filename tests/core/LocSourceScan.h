// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tidora::test {

/// A text found in the sources and where it stands ("src/app/Sidebar.cpp:42").
struct SourceText {
    QString text;
    QString where;
    /// For a key handed to L(...): the value numbers (1 for "%1$@") passed as a `Count`.
    QList<int> counts = {};
};

/// The translation keys the sources name. Literal keys handed to L(...) are keys by definition; a
/// Korean literal anywhere else is a text some data table hands to L(...) later (pane titles, kinds,
/// section titles) unless the caller knows it is never shown.
struct SourceKeys {
    QList<SourceText> lookedUp; // first argument of L(...) when it is a literal, adjacent literals joined
    QList<SourceText> korean;   // every other literal holding Korean, adjacent literals joined
    QStringList malformed;      // "file:line: reason" for an L(...) whose literal key cannot be read
};

/// True when the text holds any Hangul.
bool hasKorean(const QString& text);

/// Reads one C++ source text; comments, character literals and raw strings are stepped over.
void scanSource(const QString& text, const QString& file, SourceKeys& into);
/// Every .cpp and .h under `root`, each named `prefix` + "/" + its path below `root`.
SourceKeys scanSources(const QString& root, const QString& prefix);

} // namespace tidora::test
