// SPDX-License-Identifier: GPL-3.0-or-later
// A type's words come from the user's own type database, where any of the user's programs can write:
// a definition that declares entities is not read, one that is not a regular file neither.
#include "platform/TypeDescription.h"

#include "support/TestHome.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tidora;

TEST(TypeDescription, OnlyAPlainDefinitionIsRead)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QByteArray head = "<?xml version=\"1.0\"?>\n";
    const QByteArray open = "<mime-type xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\" "
                            "type=\"application/pdf\">";
    struct Case {
        const char* name;
        QByteArray definition;
        bool read;
    };
    const QByteArray laughs = "<!DOCTYPE mime-type [<!ENTITY a \"Laughs\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">]>\n";
    const Case cases[] = {
        {"plain", head + open + "<comment>Paper of the user's own</comment></mime-type>\n", true},
        {"entities", head + laughs + open + "<comment>&b;</comment></mime-type>\n", false},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        home.file(QStringLiteral(".local/share/mime/application/pdf.xml"), c.definition);
        const std::optional<QString> words = TypeDescription::of(home.path(QStringLiteral("a.pdf")), english);
        EXPECT_EQ(words && *words == QStringLiteral("Paper of the user's own"), c.read) << c.name;
        EXPECT_FALSE(words && words->contains(QStringLiteral("Laughs"))) << c.name;
    }

    // A pipe in its place is never opened (opening one would wait for a writer).
    test::TestHome home;
    home.dir(QStringLiteral(".local/share/mime/application"));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(home.path(QStringLiteral(".local/share/mime/application/pdf.xml"))).constData(),
                 0600),
        0);
    const std::optional<QString> words = TypeDescription::of(home.path(QStringLiteral("a.pdf")), english);
    EXPECT_FALSE(words && *words == QStringLiteral("Paper of the user's own"));
}
