// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"

#include <QDateTime>
#include <QFile>

// The review's extras: duplicates across Documents, Desktop and Downloads (a contract with two loose
// copies; a video whose copy inside a git project stays out; a hard-linked pair, which is one file;
// two recordings that share their size and first 64 KiB but not their end), a macOS installer in
// Downloads, an iPhone firmware file, and the dates the stand-in tmutil lists for `make run`.
using tidora::test::TestHome;

namespace {

// Bytes that differ from every other seed's.
QByteArray bytes(quint32 seed, qint64 size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        data[i] = char(seed >> 24);
    }
    return data;
}

} // namespace

static tidora::demo::Register extrasPart("extras", [](TestHome& h) {
    const QByteArray lease = bytes(1, 1'600'000);
    h.file(QStringLiteral("Documents/Contracts/Lease 2025.pdf"), lease);
    h.file(QStringLiteral("Downloads/Lease 2025.pdf"), lease);
    h.file(QStringLiteral("Desktop/Lease 2025 copy.pdf"), lease);
    h.setTimes(QStringLiteral("Documents/Contracts/Lease 2025.pdf"), QDateTime::currentDateTime().addDays(-40));

    const QByteArray intro = bytes(2, 2'400'000);
    h.file(QStringLiteral("Documents/Media/Launch Intro.mp4"), intro);
    h.file(QStringLiteral("Downloads/Launch Intro.mp4"), intro);
    h.file(QStringLiteral("Documents/Code/website/.git/HEAD"), QByteArray("ref: refs/heads/main\n"));
    h.file(QStringLiteral("Documents/Code/website/public/Launch Intro.mp4"), intro);

    h.file(QStringLiteral("Downloads/Camera Utility.dmg"), bytes(3, 1'300'000));
    QFile::remove(h.path(QStringLiteral("Desktop/Camera Utility.dmg")));
    h.hardlink(QStringLiteral("Desktop/Camera Utility.dmg"), QStringLiteral("Downloads/Camera Utility.dmg"));

    QByteArray take1 = bytes(4, 1'500'000);
    QByteArray take2 = take1;
    take2[1'400'000] = char(take2[1'400'000] ^ 0x5a);
    h.file(QStringLiteral("Documents/Audio/Interview take 1.wav"), take1);
    h.file(QStringLiteral("Downloads/Interview take 2.wav"), take2);

    h.app(QStringLiteral("Downloads/Install macOS Sequoia.app"),
          QStringLiteral("com.apple.InstallAssistant.macOSSequoia"), QStringLiteral("Install macOS Sequoia"),
          QStringLiteral("15.2"), 6'000'000);
    h.file(QStringLiteral("Library/iTunes/iPhone Software Updates/iPhone17,1_18.2_22C152_Restore.ipsw"),
           bytes(5, 3'500'000));

    h.file(QStringLiteral(".demo/tmutil-dates"),
           QByteArray("2025-06-01-101500\n2025-06-02-111502\n2025-06-03-121504\n"));
});
