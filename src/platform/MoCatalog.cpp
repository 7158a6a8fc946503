// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MoCatalog.h"

#include "platform/SafeRead.h"

#include <QDir>
#include <QSet>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>

namespace tidora::MoCatalog {

namespace {

constexpr quint32 kMagic = 0x950412de;
constexpr qsizetype kHeaderSize = 28;
// The largest catalogue a desktop ships is well under a megabyte.
constexpr qint64 kFileLimit = 16 * 1024 * 1024;

// A catalogue's bytes in the byte order its magic number gives.
class Reader {
public:
    explicit Reader(const QByteArray& data)
        : m_data(reinterpret_cast<const uchar*>(data.constData())), m_size(quint64(data.size()))
    {
    }

    bool start()
    {
        if (m_size < quint64(kHeaderSize))
            return false;
        const quint32 magic = qFromLittleEndian<quint32>(m_data);
        if (magic != kMagic && qbswap(magic) != kMagic)
            return false;
        m_big = magic != kMagic;
        // Major revisions 0 and 1 keep the same tables; a later one would say otherwise.
        return (word(4) >> 16) <= 1;
    }

    quint32 word(quint64 at) const
    {
        return m_big ? qFromBigEndian<quint32>(m_data + at) : qFromLittleEndian<quint32>(m_data + at);
    }

    // The text that entry `index` of the table at `table` names, without its closing NUL; nothing
    // when the table's row or the text (with the NUL gettext writes after it) is not inside the file.
    std::optional<QByteArrayView> text(quint64 table, quint64 index) const
    {
        const quint64 row = table + index * 8;
        if (row + 8 > m_size)
            return std::nullopt;
        const quint64 length = word(row);
        const quint64 offset = word(row + 4);
        if (offset + length >= m_size || m_data[offset + length] != 0)
            return std::nullopt;
        return QByteArrayView(m_data + offset, qsizetype(length));
    }

private:
    const uchar* m_data;
    quint64 m_size;
    bool m_big = false;
};

// The first of the NUL-separated parts: a plural msgid's singular, a plural translation's first form.
QByteArrayView firstPart(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.first(nul);
}

std::optional<QString> utf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return out;
}

// The catalogue's character set as its header names it ("Content-Type: text/plain; charset=UTF-8").
bool isUtf8(QByteArrayView header)
{
    const QByteArray lower = header.toByteArray().toLower();
    const qsizetype at = lower.indexOf("charset=");
    if (at < 0)
        return true;
    const QByteArray charset = lower.mid(at + 8).split('\n').first().trimmed();
    return charset.isEmpty() || charset == "utf-8" || charset == "utf8" || charset == "ascii" || charset == "us-ascii";
}

} // namespace

std::optional<Texts> translations(const QByteArray& data, const QStringList& msgids)
{
    Reader reader(data);
    if (!reader.start())
        return std::nullopt;
    const quint64 count = reader.word(8);
    const quint64 originals = reader.word(12);
    const quint64 translated = reader.word(16);
    if (originals + count * 8 > quint64(data.size()) || translated + count * 8 > quint64(data.size()))
        return std::nullopt;
    QHash<QByteArray, QString> wanted;
    qsizetype longest = 0;
    for (const QString& id : msgids) {
        const QByteArray bytes = id.toUtf8();
        longest = std::max(longest, bytes.size());
        wanted.insert(bytes, id);
    }
    // Rows may all name one long text: each row looks at no more of it than the longest msgid asked
    // for, and each text asked for (and the header) is decoded once, so the reading stays linear in
    // the file's size. A msgid's first row counts, as msgfmt writes each once.
    QSet<QByteArray> taken;
    bool header = false;
    Texts out;
    for (quint64 i = 0; i < count; ++i) {
        const auto original = reader.text(originals, i);
        const auto translation = reader.text(translated, i);
        if (!original || !translation)
            return std::nullopt;
        if (original->isEmpty()) {
            if (!header && !isUtf8(*translation))
                return std::nullopt;
            header = true;
            continue;
        }
        const QByteArrayView key = firstPart(original->first(std::min(original->size(), longest + 1)));
        if (key.size() > longest)
            continue;
        const auto id = wanted.constFind(key.toByteArray());
        if (id == wanted.cend() || taken.contains(id.key()))
            continue;
        taken.insert(id.key());
        const auto text = utf8(firstPart(*translation));
        if (!text)
            return std::nullopt;
        if (!text->isEmpty())
            out.insert(*id, *text);
    }
    return out;
}

QHash<QString, Texts> installed(const QString& localeRoot, const QString& domain, const QStringList& msgids)
{
    QHash<QString, Texts> out;
    const QString file = QStringLiteral("/LC_MESSAGES/") + domain + QStringLiteral(".mo");
    for (const QString& language : QDir(localeRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const auto data = SafeRead::file(localeRoot + QLatin1Char('/') + language + file, kFileLimit);
        if (!data)
            continue;
        if (auto texts = translations(*data, msgids); texts && !texts->isEmpty())
            out.insert(language, std::move(*texts));
    }
    return out;
}

QString systemLocaleRoot()
{
    const QString root = QDir::cleanPath(qEnvironmentVariable("TIDORA_SYSTEM_ROOT"));
    const bool none = root.isEmpty() || root == QLatin1String(".") || root == QLatin1String("/");
    return (none ? QString() : root) + QStringLiteral("/usr/share/locale");
}

} // namespace tidora::MoCatalog
