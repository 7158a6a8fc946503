#include "DemoParts.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <algorithm>
#include <cstring>

using tidora::test::TestHome;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Parts add content in a fixed order so the sample home is the same every time.
    std::sort(tidora::demo::parts().begin(), tidora::demo::parts().end(),
              [](const auto& a, const auto& b) { return std::strcmp(a.name, b.name) < 0; });
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: tidora-demo-home DIR\n";
        return 2;
    }
    const QString dir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    TestHome home(dir, false);
    for (const auto& part : tidora::demo::parts())
        part.build(home);
    QTextStream(stdout) << "Sample home ready in " << dir << "\n";
    return 0;
}
