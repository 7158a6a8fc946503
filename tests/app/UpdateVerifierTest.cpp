// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateVerifier.h"

#include "support/Ed25519TestKey.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace tidora;
using tidora::test::Ed25519TestKey;

// Runs UpdateVerifier::verifyFile over a table of downloads, from a whole signed file to altered,
// missing or wrongly signed ones, and compares the exact error of each. The files live in a
// temporary home, and two test keys give a signature and a key that does not match it. The rows
// share these files but change nothing, so their order does not matter.
TEST(UpdateVerifier, AcceptsOnlyTheExactSignedBytes)
{
    tidora::test::TestHome home;
    Ed25519TestKey key, otherKey;
    const QByteArray program = QByteArray("#!/bin/sh\necho new\n").repeated(50);
    const QString good = home.file(QStringLiteral("dl/good"), program);
    QByteArray flipped = program;
    // Flips one bit and keeps the length: 19 bytes repeated 50 times make 950, so only byte 475
    // changes, from '#' to '"', and the size check cannot notice.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 1);
    const QString tampered = home.file(QStringLiteral("dl/tampered"), flipped);
    const QString empty = home.file(QStringLiteral("dl/empty"), QByteArray());
    const QString sig = key.sign(program);
    const qint64 n = program.size();

    struct Case {
        const char* name;
        QString path;
        QString publicKey;
        QString signature;
        qint64 length;
        UpdateError expected;
    };
    // A length of 0 means none was stated, so the empty file fails on its signature, not its size.
    // With n at 950, stating 951 or 949 is refused even though the signature fits. "AAAA" decodes
    // to 3 bytes, too few for a 64-byte signature or a 32-byte key.
    const Case cases[] = {
        {"signed and whole", good, key.publicKeyBase64(), sig, n, UpdateError::none},
        {"length not stated", good, key.publicKeyBase64(), sig, 0, UpdateError::none},
        {"one bit changed", tampered, key.publicKeyBase64(), sig, n, UpdateError::badSignature},
        {"signed by another key", good, otherKey.publicKeyBase64(), sig, n, UpdateError::badSignature},
        {"signature of other bytes", good, key.publicKeyBase64(), key.sign("other"), n, UpdateError::badSignature},
        {"signature not base64", good, key.publicKeyBase64(), QStringLiteral("!!not-base64!!"), n,
         UpdateError::badSignature},
        {"signature too short", good, key.publicKeyBase64(), QStringLiteral("AAAA"), n, UpdateError::badSignature},
        {"no signature", good, key.publicKeyBase64(), QString(), n, UpdateError::unsigned_},
        {"no key", good, QString(), sig, n, UpdateError::noKey},
        {"key of the wrong size", good, QStringLiteral("AAAA"), sig, n, UpdateError::noKey},
        {"shorter than stated", good, key.publicKeyBase64(), sig, n + 1, UpdateError::sizeMismatch},
        {"longer than stated", good, key.publicKeyBase64(), sig, n - 1, UpdateError::sizeMismatch},
        {"empty file", empty, key.publicKeyBase64(), sig, 0, UpdateError::badSignature},
        {"missing file", home.path(QStringLiteral("dl/absent")), key.publicKeyBase64(), sig, n, UpdateError::download},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateVerifier::verifyFile(c.path, c.publicKey, c.signature, c.length), c.expected) << c.name;
}
