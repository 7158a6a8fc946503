// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every shared interface component in each of its states to PNG sheets, in Korean and
// English (and English with the larger text), with motion switched off:
//   tidora-gallery OUT_DIR
#include "support/GalleryPages.h"
#include "support/ScreenLanguages.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

using namespace tidora;
namespace gallery = tidora::test::gallery;

namespace {

void renderAll(const QString& dir)
{
    gallery::setOutput(dir);
    QDir().mkpath(dir);
    gallery::palette();
    gallery::symbols();
    gallery::riskBadges();
    gallery::selection();
    gallery::furniture();
    gallery::buttons();
    gallery::figures();
    gallery::layers();
    gallery::messages();
}

} // namespace

int main(int argc, char** argv)
{
    test::ScreenToolApp app(argc, argv);
    const auto folder = test::outputFolder(argc, argv, "tidora-gallery OUT_DIR");
    if (!folder)
        return 2;
    const QString out = *folder;
    // Read the text-size setting from a throw-away home, never from the user's own settings.
    tidora::test::TestHome home;
    for (const test::ScreenVariant& v : test::screenVariants()) {
        test::useTables(v.code());
        test::useLargeText(v.largeText);
        renderAll(out + QLatin1Char('/') + v.folder);
    }
    test::useTables(QStringLiteral("ko"));
    QTextStream(stdout) << "gallery written to " << out << (gallery::failures() ? " with failures\n" : "\n");
    return gallery::failures() ? 1 : 0;
}
