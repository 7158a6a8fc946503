// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Appcast.h"

#include <gtest/gtest.h>

using namespace tidora;

// Checks how versions are ordered and how an update feed becomes a list of releases. Version
// comparison is tested by itself first; then a feed's bytes and its address go through parse, and
// newest chooses from the items for a given current version. A refused feed gives a result that
// tests false, which is kept apart from an accepted feed that holds no items.
TEST(Appcast, ComparesVersionsNumericallyByComponent)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // A missing component counts as zero, so 2 equals 2.0 while 2.0.1 is above 2. Letters after a
    // number carry no weight: 3b2 equals 3. Comparing as text would put 1.10 below 1.9, but 10 is
    // greater than 9.
    const Case cases[] = {
        {"1.10", "1.9", 1},    {"1.9", "1.10", -1}, {"2", "2.0", 0},        {"2.0.1", "2", 1}, {"10", "9", 1},
        {"1.2.3", "1.2.3", 0}, {"3b2", "3", 0},     {"1.0-beta", "1.0", 0}, {"", "0", 0},      {"27", "100", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Appcast::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
    }
}

TEST(Appcast, ReadsItemsInBothNotationsAndPicksTheNewest)
{
    // The XML declaration follows the opening parenthesis directly, because XML allows nothing
    // before it, not even a line break.
    const QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
 <channel>
  <title>Tidora</title>
  <item>
   <title>Elements</title>
   <sparkle:version>12</sparkle:version>
   <sparkle:shortVersionString>1.2</sparkle:shortVersionString>
   <enclosure url="downloads/tidora-12" length="2048" type="application/octet-stream"
              sparkle:edSignature="c2ln"/>
  </item>
  <item>
   <title>Attributes</title>
   <enclosure url="https://cdn.example.com/tidora-9" length="100" sparkle:version="9"
              sparkle:shortVersionString="0.9" sparkle:edSignature="b2xk"/>
  </item>
  <item><title>No enclosure</title><sparkle:version>99</sparkle:version></item>
  <item><title>No version</title><enclosure url="https://example.com/x" length="1"/></item>
  <item><title>Build number only</title><enclosure url="https://example.com/y" sparkle:version="10"/></item>
 </channel>
</rss>)";
    const auto items = Appcast::parse(xml, QUrl(QStringLiteral("https://updates.example.com/feed/appcast.xml")));
    ASSERT_TRUE(items);
    // Five items go in and three come out, in feed order: one has no enclosure and another no
    // version. Had the former been kept, its 99 would win every choice below.
    ASSERT_EQ(items->size(), 3);
    // The relative enclosure address is resolved against the feed's folder, giving
    // /feed/downloads/tidora-12.
    EXPECT_EQ(items->at(0), (AppcastItem{QStringLiteral("12"), QStringLiteral("1.2"),
                                         QUrl(QStringLiteral("https://updates.example.com/feed/downloads/tidora-12")),
                                         2048, QStringLiteral("c2ln")}));
    EXPECT_EQ(items->at(1).version, QStringLiteral("9"));
    EXPECT_EQ(items->at(1).displayVersion, QStringLiteral("0.9"));
    EXPECT_EQ(items->at(2).displayVersion, QStringLiteral("10"))
        << "build number stands in for a missing display version";
    EXPECT_EQ(items->at(2).length, 0);
    EXPECT_TRUE(items->at(2).edSignature.isEmpty());

    EXPECT_EQ(Appcast::newest(*items, QStringLiteral("5"))->version, QStringLiteral("12"));
    EXPECT_EQ(Appcast::newest(*items, QStringLiteral("11"))->version, QStringLiteral("12"));
    // Only a strictly higher version is offered, so 12 yields nothing for 12 itself or for 12.0.1.
    EXPECT_FALSE(Appcast::newest(*items, QStringLiteral("12")));
    EXPECT_FALSE(Appcast::newest(*items, QStringLiteral("12.0.1")));
}

TEST(Appcast, RefusesWhatIsNotWellFormedRss)
{
    const QUrl feed(QStringLiteral("https://example.com/appcast.xml"));
    // The last feed has a declared prefix, a version and an enclosure, so its entity declarations
    // are what it is refused for.
    const char* bad[] = {
        "",
        "<rss><channel><item>",                                                            // cut off
        "<html><body>Maintenance</body></html>",                                           // an error page
        "<rss><channel><item><sparkle:version>2</sparkle:version></item></channel></rss>", // undeclared prefix
        "not xml at all",
        // A feed that declares an entity could grow past any memory, however few its bytes.
        "<!DOCTYPE rss [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
        "<sparkle:version>&b;</sparkle:version><enclosure url=\"https://example.com/t.tar\" length=\"1\"/>"
        "</item></channel></rss>",
    };
    for (const char* xml : bad)
        EXPECT_FALSE(Appcast::parse(QByteArray(xml), feed)) << xml;

    const auto empty = Appcast::parse("<rss version=\"2.0\"><channel/></rss>", feed);
    ASSERT_TRUE(empty) << "a feed without releases is valid";
    EXPECT_TRUE(empty->isEmpty());
}
