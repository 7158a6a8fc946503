// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoParts.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTextStream>
#include <algorithm>
#include <cstring>

using tidora::test::TestHome;

int main(int argc, char** argv)
{
    // The sample applications' icons are drawn, offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Parts add content in a fixed order so the sample home is the same every time.
    std::sort(tidora::demo::parts().begin(), tidora::demo::parts().end(),
              [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
    QTextStream err(stderr);
    // `--only linux-apps` builds one part alone, e.g. a Linux desktop home without the Mac's folders.
    QStringList only;
    if (argc == 4 && std::strcmp(argv[2], "--only") == 0)
        only = QString::fromLocal8Bit(argv[3]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // A name like an option is a slip (often "--help"), never a folder to build over.
    if ((argc != 2 && only.isEmpty()) || argv[1][0] == '-') {
        err << "usage: tidora-demo-home DIR [--only PART,…]\n";
        return 2;
    }
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // A sample home built before holds a folder without permissions; give them back so it can be
    // built over.
    if (QFileInfo::exists(dir))
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwX"), dir});
    TestHome home(dir, false);
    // What `scripts/demo-home --remove` looks for before it removes anything.
    home.file(QStringLiteral(".tidora-sample-home"), QByteArray("A sample home made by tidora-demo-home.\n"));
    for (const auto& part : tidora::demo::parts())
        if (only.isEmpty() || only.contains(QString::fromLatin1(part.name)))
            part.build(home);
    QTextStream(stdout) << "Sample home ready in " << dir << "\n";
    return 0;
}
