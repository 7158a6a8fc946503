#include "core/StringsTable.h"

namespace tidora::StringsTable {

namespace {
class Reader {
public:
    explicit Reader(QString text) : m_s(std::move(text)) {}

    std::optional<QHash<QString, QString>> run()
    {
        QHash<QString, QString> table;
        for (;;) {
            if (!skipSpace())
                return std::nullopt;
            if (m_i >= m_s.size())
                return table;
            auto key = readString();
            if (!key || !skipSpace() || !expect(QLatin1Char('=')) || !skipSpace())
                return std::nullopt;
            auto value = readString();
            if (!value || !skipSpace() || !expect(QLatin1Char(';')))
                return std::nullopt;
            table.insert(*key, *value);
        }
    }

private:
    bool expect(QChar c)
    {
        if (m_i < m_s.size() && m_s.at(m_i) == c) {
            ++m_i;
            return true;
        }
        return false;
    }

    // False on an unterminated comment.
    bool skipSpace()
    {
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i);
            if (c.isSpace()) {
                ++m_i;
            } else if (c == QLatin1Char('/') && m_i + 1 < m_s.size() && m_s.at(m_i + 1) == QLatin1Char('*')) {
                const qsizetype end = m_s.indexOf(QLatin1String("*/"), m_i + 2);
                if (end < 0)
                    return false;
                m_i = end + 2;
            } else if (c == QLatin1Char('/') && m_i + 1 < m_s.size() && m_s.at(m_i + 1) == QLatin1Char('/')) {
                const qsizetype end = m_s.indexOf(QLatin1Char('\n'), m_i);
                m_i = end < 0 ? m_s.size() : end + 1;
            } else {
                return true;
            }
        }
        return true;
    }

    std::optional<QString> readString()
    {
        if (!expect(QLatin1Char('"')))
            return std::nullopt;
        QString out;
        while (m_i < m_s.size()) {
            const QChar c = m_s.at(m_i++);
            if (c == QLatin1Char('"'))
                return out;
            if (c != QLatin1Char('\\')) {
                out += c;
                continue;
            }
            if (m_i >= m_s.size())
                return std::nullopt;
            const QChar e = m_s.at(m_i++);
            switch (e.unicode()) {
            case 'n': out += QLatin1Char('\n'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case '0': out += QChar(0); break;
            case 'U':
            case 'u': {
                if (m_i + 4 > m_s.size())
                    return std::nullopt;
                bool ok = false;
                const uint code = m_s.mid(m_i, 4).toUInt(&ok, 16);
                if (!ok)
                    return std::nullopt;
                out += QChar(char16_t(code));
                m_i += 4;
                break;
            }
            default: out += e; break; // \" \\ \' and any other escaped character stand for themselves
            }
        }
        return std::nullopt;
    }

    QString m_s;
    qsizetype m_i = 0;
};
} // namespace

std::optional<QHash<QString, QString>> parse(const QByteArray& data)
{
    QByteArray bytes = data;
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool le = bytes.startsWith("\xFF\xFE");
        bytes = bytes.mid(2);
        if (bytes.size() % 2 != 0)
            return std::nullopt;
        QString s(bytes.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < s.size(); ++i) {
            const uchar a = uchar(bytes[2 * i]), b = uchar(bytes[2 * i + 1]);
            s[i] = QChar(char16_t(le ? (a | b << 8) : (a << 8 | b)));
        }
        text = s;
    } else {
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.mid(3);
        text = QString::fromUtf8(bytes);
    }
    return Reader(text).run();
}

} // namespace tidora::StringsTable
