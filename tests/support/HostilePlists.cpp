#include "support/HostilePlists.h"

namespace tidora::test::HostilePlists {

namespace {
QByteArray bigEndian(quint64 value, int size)
{
    QByteArray out(size, '\0');
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xFF);
    return out;
}

const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
} // namespace

QByteArray binaryTable(const QList<QByteArray>& objects, int refSize)
{
    QByteArray out("bplist00");
    QByteArray offsets;
    for (const QByteArray& o : objects) {
        offsets += bigEndian(quint64(out.size()), 4);
        out += o;
    }
    const qsizetype table = out.size();
    out += offsets;
    QByteArray trailer(6, '\0');
    trailer += char(4);
    trailer += char(refSize);
    trailer += bigEndian(quint64(objects.size()), 8);
    trailer += bigEndian(0, 8);
    trailer += bigEndian(quint64(table), 8);
    return out + trailer;
}

QByteArray deepXml(int depth)
{
    return kXmlHead + QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth) + "</plist>";
}

QByteArray deepXmlBehindComment(int depth)
{
    return kXmlHead + "<array><!-- " + QByteArray("</array>").repeated(depth) + " -->" +
           QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth + 1) + "</plist>";
}

QByteArray deepXmlBehindCdata(int depth)
{
    return kXmlHead + "<array><string><![CDATA[" + QByteArray("</array>").repeated(depth) + "]]></string>" +
           QByteArray("<array>").repeated(depth) + QByteArray("</array>").repeated(depth + 1) + "</plist>";
}

QByteArray deepBinaryChain(int depth)
{
    const int refSize = depth < 0xFF ? 1 : depth < 0xFFFF ? 2 : 4;
    QList<QByteArray> objects;
    for (int i = 0; i < depth - 1; ++i)
        objects << QByteArray("\xAF\x14", 2) + bigEndian(1, 16) + bigEndian(quint64(i + 1), refSize);
    objects << QByteArray("\x10\x00", 2);
    return binaryTable(objects, refSize);
}

QByteArray sharedObjectBomb(int levels, int fanOut, int leafBytes)
{
    QList<QByteArray> objects;
    for (int i = 0; i < levels; ++i)
        objects << QByteArray(1, char(0xA0 | fanOut)) + bigEndian(quint64(i + 1), 1).repeated(fanOut);
    objects << QByteArray("\x5F\x12", 2) + bigEndian(quint64(leafBytes), 4) + QByteArray(leafBytes, 'x');
    return binaryTable(objects, 1);
}

} // namespace tidora::test::HostilePlists
