// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TestHome.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

namespace tidora::test {

/// The fake Time Machine tool (tests/support/bin/tmutil) on PATH while it lives, listing `dates`
/// from a file in a hidden folder of `home`; the settings below are dropped again on the way out.
class FakeTmutil {
public:
    FakeTmutil(TestHome& home, const QStringList& dates)
        : m_datesFile(home.file(QStringLiteral(".tmutil/dates"), dates.join(u'\n').toUtf8() + '\n'))
    {
        set("TIDORA_FAKE_TMUTIL_DATES", QFile::encodeName(m_datesFile));
        set("TIDORA_FAKE_TMUTIL_LOG", QFile::encodeName(home.path(QStringLiteral(".tmutil/log"))));
    }
    ~FakeTmutil()
    {
        for (const char* name : {"TIDORA_FAKE_TMUTIL_DATES", "TIDORA_FAKE_TMUTIL_LOG", "TIDORA_FAKE_TMUTIL_THIN_EXIT",
                                 "TIDORA_FAKE_TMUTIL_HOLD", "TIDORA_FAKE_TMUTIL_STDERR"})
            qunsetenv(name);
    }
    FakeTmutil(const FakeTmutil&) = delete;
    FakeTmutil& operator=(const FakeTmutil&) = delete;

    static void set(const char* name, const QByteArray& value) { qputenv(name, value); }
    /// Thinning exits with `status`.
    void thinExits(int status) { set("TIDORA_FAKE_TMUTIL_THIN_EXIT", QByteArray::number(status)); }
    /// Thinning waits until `file` exists.
    void holdThinningUntil(const QString& file) { set("TIDORA_FAKE_TMUTIL_HOLD", QFile::encodeName(file)); }
    /// Lines with the arguments of every run so far.
    QStringList runs() const
    {
        QFile log(QString::fromLocal8Bit(qgetenv("TIDORA_FAKE_TMUTIL_LOG")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    FakeTools m_tools;
    QString m_datesFile;
};

} // namespace tidora::test
