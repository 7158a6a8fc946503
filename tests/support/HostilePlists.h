#pragma once

#include <QByteArray>
#include <QList>

namespace tidora::test {

/// Property lists made to hurt a reader: nesting that exhausts a recursive parser, nesting hidden
/// where a careless count of tags sees none, and shared binary objects that multiply when every
/// reference is copied. Also the binary table they are assembled with.
namespace HostilePlists {

/// A binary list of `objects` in order, object 0 on top, references of `refSize` bytes and 4-byte
/// offsets.
QByteArray binaryTable(const QList<QByteArray>& objects, int refSize);

/// An XML list of `depth` nested arrays (15 bytes a level).
QByteArray deepXml(int depth);
/// The same behind a comment that holds `depth` closing tags, which a count of tags anywhere would
/// take as closing the nesting before it opens.
QByteArray deepXmlBehindComment(int depth);
/// The same behind a CDATA section of a string that holds them.
QByteArray deepXmlBehindCdata(int depth);
/// A binary chain of `depth` arrays, each holding the next, their counts written as 16-byte
/// integers (20 bytes and a 4-byte offset a level).
QByteArray deepBinaryChain(int depth);
/// A binary list of `levels` arrays, each holding the next one `fanOut` times (at most 14), the last
/// a string of `leafBytes`: fanOut^levels copies of that string once every reference is built.
QByteArray sharedObjectBomb(int levels, int fanOut, int leafBytes);

} // namespace HostilePlists

} // namespace tidora::test
