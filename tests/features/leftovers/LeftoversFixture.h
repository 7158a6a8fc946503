// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/leftovers/OrphanStore.h"
#include "support/TestHome.h"

#include <QFile>
#include <QStringList>

namespace tidora::test {

/// The fake plug-in registry and Spotlight tools on PATH while it lives, answering from files in
/// the home: `extensions` as the registry's lines, `found` as "<id>\t<path>" lines of Spotlight.
/// The LaunchServices dump is left to the places (`offline`).
struct OrphanTools {
    OrphanTools(TestHome& home, const QStringList& extensions = {QStringLiteral("+    com.example.widget(1.0)")},
                const QStringList& found = {})
    {
        qputenv("TIDORA_FAKE_PLUGINKIT_OUT",
                QFile::encodeName(home.file(QStringLiteral("answers/pluginkit.txt"),
                                            (extensions.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8())));
        qputenv("TIDORA_FAKE_MDFIND_OUT",
                QFile::encodeName(home.file(QStringLiteral("answers/mdfind.txt"),
                                            (found.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8())));
    }
    ~OrphanTools()
    {
        for (const char* name :
             {"TIDORA_FAKE_PLUGINKIT_OUT", "TIDORA_FAKE_PLUGINKIT_EXIT", "TIDORA_FAKE_PLUGINKIT_HANG",
              "TIDORA_FAKE_PLUGINKIT_LOG", "TIDORA_FAKE_MDFIND_OUT", "TIDORA_FAKE_MDFIND_EXIT",
              "TIDORA_FAKE_MDFIND_HANG", "TIDORA_FAKE_MDFIND_LOG", "TIDORA_FAKE_LSREGISTER_OUT",
              "TIDORA_FAKE_LSREGISTER_EXIT", "TIDORA_FAKE_LSREGISTER_HANG"})
            qunsetenv(name);
    }
    FakeTools path;
};

/// The home's Library and Applications folder, with `offline` as the applications on unmounted
/// volumes (none by default).
inline OrphanStore::Places placesOf(const TestHome& home, std::optional<QSet<QString>> offline = QSet<QString>{})
{
    return {home.path(QStringLiteral("Library")),
            {home.path(QStringLiteral("Applications"))},
            [offline] { return offline; },
            std::chrono::milliseconds(20000)};
}

/// An orphan `id` of `files` cache files of 4 KiB and `kept` container files of 8 KiB, without
/// touching the disk; named as the collection names it.
inline Orphan sampleOrphan(const QString& id, int files, int kept, bool selected = true, bool dataSelected = false)
{
    Orphan o;
    o.bundleID = id;
    o.name = OrphanStore::prettyName(id);
    const auto target = [](const QString& url, qint64 size) {
        CleanTarget t;
        t.url = url;
        t.size = size;
        return t;
    };
    for (int i = 0; i < files; ++i)
        o.files << target(QStringLiteral("/h/Library/Caches/%1/%2").arg(id).arg(i), 4096);
    for (int i = 0; i < kept; ++i)
        o.kept << target(QStringLiteral("/h/Library/Containers/%1/%2").arg(id).arg(i), 8192);
    o.selected = selected;
    o.dataSelected = dataSelected;
    return o;
}

/// "id: files=[a, b] kept=[c] selected" with paths relative to the Library, for comparing results.
inline QString summary(const Orphan& o, const QString& library)
{
    auto rel = [&](const QList<CleanTarget>& targets) {
        QStringList out;
        for (const CleanTarget& t : targets)
            out << t.url.mid(library.size() + 1);
        return out.join(QStringLiteral(", "));
    };
    return o.bundleID + QStringLiteral(": files=[") + rel(o.files) + QStringLiteral("] kept=[") + rel(o.kept) +
           QStringLiteral("]") + (o.selected ? QStringLiteral(" selected") : QString()) +
           (o.dataSelected ? QStringLiteral(" data") : QString());
}

inline QStringList summaries(const QList<Orphan>& orphans, const QString& library)
{
    QStringList out;
    for (const Orphan& o : orphans)
        out << summary(o, library);
    return out;
}

} // namespace tidora::test
