// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateVerifier.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>

namespace tidora::UpdateVerifier {

namespace {
// Decides whether a file carries a valid Ed25519 signature. `verifyFile` decodes the key, checks
// the signature text and the length, maps the file and passes raw bytes to `verify`. Bad base64
// becomes an empty array, which the fixed size checks further on reject, so decoding needs no
// error path of its own.
QByteArray strictBase64(const QString& text)
{
    // Qt's default decoding skips invalid characters; this mode fails on them instead. Trimming
    // comes first because a trailing newline would otherwise count as an error.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}
} // namespace

QByteArray decodePublicKey(const QString& base64)
{
    const QByteArray raw = strictBase64(base64);
    return raw.size() == 32 ? raw : QByteArray();
}

bool verify(const QByteArray& data, const QByteArray& publicKey, const QByteArray& signature)
{
    // The sizes are checked first because OpenSSL gets bare pointers and would read past a shorter
    // array.
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()), 32),
        &EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 has its own built-in hash, so the digest argument must be null.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Ed25519 signs the whole message in one pass; there is no streaming form.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char*>(data.constData()),
                            size_t(data.size())) == 1;
}

UpdateError verifyFile(const QString& path, const QString& publicKeyBase64, const QString& signatureBase64,
                       qint64 expectedLength)
{
    const QByteArray key = decodePublicKey(publicKeyBase64);
    if (key.isEmpty())
        return UpdateError::noKey;
    if (signatureBase64.trimmed().isEmpty())
        return UpdateError::unsigned_;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return UpdateError::download;
    const qint64 size = file.size();
    // A length of 0 or less means the size is not checked.
    if (expectedLength > 0 && size != expectedLength)
        return UpdateError::sizeMismatch;
    QByteArray data;
    // An empty file cannot be mapped, so it is verified as empty data.
    if (size > 0) {
        uchar* mapped = file.map(0, size);
        if (!mapped)
            return UpdateError::download;
        // `fromRawData` does not copy: `data` points into the mapping, which lasts as long as
        // `file` stays alive.
        data = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
    }
    // A signature that is present but cannot be decoded ends as `badSignature`, not `unsigned_`.
    const bool ok = verify(data, key, strictBase64(signatureBase64));
    return ok ? UpdateError::none : UpdateError::badSignature;
}

} // namespace tidora::UpdateVerifier
