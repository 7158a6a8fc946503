// SPDX-License-Identifier: GPL-3.0-or-later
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

/// Lists that are harmless in size but long: reading them item by item by index costs the square of
/// their length, as libplist finds the n-th item of a binary array by walking to it.
/// One array of `count` distinct short strings, binary or XML.
QByteArray wideArray(int count, bool binary);
/// A preferences list of about `bytes` in binary form: a few settings and one long list of
/// numbers.
QByteArray longPreferences(qint64 bytes);
/// An application's Info.plist of about `bytes` in binary form: its identity, declared document
/// types in one array (150,000 from 8 MB on), and an embedded blob that makes up the rest.
QByteArray largeInfoPlist(qint64 bytes);
/// A phone backup's Info.plist of about `bytes`: the device, the installed applications in one array
/// (200,000 from 64 MB on), and the applications' files as data (base64 in the XML form).
QByteArray largeBackupInfo(qint64 bytes, bool binary);

} // namespace HostilePlists

} // namespace tidora::test
