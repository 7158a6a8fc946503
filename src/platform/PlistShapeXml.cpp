// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlistShapeParts.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace tidora::PlistShape::detail {

namespace {

// Running totals of a shape that give up as soon as a limit is passed.
class Tally {
public:
    explicit Tally(qint64 budget) : m_budget(budget) {}

    bool add(int depth, qint64 nodes, qint64 bytes)
    {
        m_shape.depth = std::max(m_shape.depth, depth);
        m_shape.nodes += nodes;
        m_shape.bytes += bytes;
        return m_shape.depth <= kMaxDepth && m_shape.cost() <= m_budget;
    }
    const Shape& shape() const { return m_shape; }

private:
    qint64 m_budget;
    Shape m_shape;
};

// The XML form, token by token as libplist's parser takes it: the same white space, the same search
// for the end of a comment, CDATA section, processing instruction or tag (double quotes skipped
// where it skips them), the same nesting of containers and the same keys. An internal DTD subset is
// refused rather than followed.
class Xml {
public:
    Xml(const QByteArray& data, qint64 budget, Work& work)
        : m_p(data.constData()), m_end(data.size()), m_tally(budget), m_work(work)
    {
    }

    std::optional<Shape> measure()
    {
        // Two passes over the whole text for NUL characters and references to them.
        if (!m_work.spend(2 * m_end) || std::memchr(m_p, '\0', size_t(m_end)) || hasNulReference())
            return std::nullopt;
        return elements() ? std::optional(m_tally.shape()) : std::nullopt;
    }

private:
    enum Container : char { plist, dict, array };

    // A character reference to NUL (&#0;, &#x00;) would put a NUL inside a string.
    bool hasNulReference() const
    {
        const std::string_view text(m_p, size_t(m_end));
        for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
            size_t i = at + 2;
            if (i < text.size() && (text[i] == 'x' || text[i] == 'X'))
                ++i;
            const size_t digits = i;
            while (i < text.size() && text[i] == '0')
                ++i;
            if (i > digits && i < text.size() && text[i] == ';')
                return true;
        }
        return false;
    }

    char at(qsizetype i) const { return m_p[i]; }
    bool startsAt(qsizetype i, std::string_view word) const
    {
        return i >= 0 && i + qsizetype(word.size()) <= m_end && std::memcmp(m_p + i, word.data(), word.size()) == 0;
    }
    static bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void skipSpace()
    {
        while (m_pos < m_end && space(at(m_pos)))
            ++m_pos;
    }
    // Past a double-quoted run, from just after its opening quote to its closing one.
    bool skipQuoted()
    {
        ++m_pos;
        findChar('"', false);
        return m_pos < m_end;
    }
    void findChar(char c, bool quotes)
    {
        while (m_pos < m_end && at(m_pos) != c) {
            if (quotes && c != '"' && at(m_pos) == '"' && !skipQuoted())
                return;
            ++m_pos;
        }
    }
    // Stops at `word` or at its length before the end, whichever comes first.
    void findWord(std::string_view word, bool quotes)
    {
        while (m_pos < m_end - qsizetype(word.size())) {
            if (startsAt(m_pos, word))
                break;
            if (quotes && at(m_pos) == '"' && !skipQuoted())
                return;
            ++m_pos;
        }
    }
    bool findNext(std::string_view stops, bool quotes)
    {
        while (m_pos < m_end) {
            if (quotes && at(m_pos) == '"' && !skipQuoted())
                return false;
            if (stops.find(at(m_pos)) != std::string_view::npos)
                return true;
            ++m_pos;
        }
        return false;
    }
    // After a search for `word`: whether it was found, then past it.
    bool passWord(std::string_view word)
    {
        if (m_pos > m_end - qsizetype(word.size()) || !startsAt(m_pos, word))
            return false;
        m_pos += qsizetype(word.size());
        return true;
    }

    // The text of a leaf element up to its closing tag, comments skipped and CDATA taken as text:
    // its length, or nothing when the parser would stop there.
    std::optional<qint64> text(std::string_view tag, bool trimLeadingSpace)
    {
        if (trimLeadingSpace)
            skipSpace();
        qint64 length = 0;
        for (;;) {
            const qsizetype from = m_pos;
            findChar('<', false);
            if (m_pos >= m_end)
                return std::nullopt;
            length += m_pos - from;
            if (++m_pos >= m_end)
                return std::nullopt;
            if (at(m_pos) == '/')
                break;
            if (at(m_pos) != '!' || ++m_pos >= m_end - 1)
                return std::nullopt;
            if (at(m_pos) == '-' && at(m_pos + 1) == '-') {
                m_pos += 2;
                findWord("-->", false);
                if (!passWord("-->"))
                    return std::nullopt;
            } else if (at(m_pos) == '[') {
                if (++m_pos >= m_end - 8 || !startsAt(m_pos, "CDATA["))
                    return std::nullopt;
                m_pos += 6;
                const qsizetype begin = m_pos;
                findWord("]]>", false);
                const qsizetype end = m_pos;
                if (!passWord("]]>"))
                    return std::nullopt;
                length += end - begin;
            } else {
                return std::nullopt;
            }
        }
        ++m_pos;
        if (m_pos >= m_end - qsizetype(tag.size()) || !startsAt(m_pos, tag))
            return std::nullopt;
        m_pos += qsizetype(tag.size());
        skipSpace();
        if (m_pos >= m_end || at(m_pos) != '>')
            return std::nullopt;
        ++m_pos;
        return length;
    }

    // Comments, processing instructions and a DOCTYPE between elements; false when the parser would
    // stop at one.
    bool special()
    {
        if (at(m_pos) == '?') {
            findWord("?>", true);
            return passWord("?>");
        }
        if (m_end - m_pos > 3 && startsAt(m_pos, "!--")) {
            m_pos += 3;
            findWord("-->", false);
            return passWord("-->");
        }
        if (m_end - m_pos > 8 && startsAt(m_pos, "!DOCTYPE")) {
            m_pos += 8;
            while (m_pos < m_end) {
                if (!findNext(" \t\r\n[>", true))
                    return false;
                if (at(m_pos) == '[')
                    return false; // an internal subset: never in a property list
                if (at(m_pos) == '>') {
                    ++m_pos;
                    break;
                }
                skipSpace();
            }
            return true;
        }
        return false;
    }

    bool elements()
    {
        std::vector<Container> open;
        bool hasRoot = false;
        bool hasContent = false;
        bool hasKey = false;
        int parentDepth = 0; // of the container new elements go into; 0 before the top one
        bool parentIsDict = false;
        std::vector<bool> dictAtDepth{false};
        qsizetype counted = 0;
        while (m_pos < m_end) {
            // Every search only moves forward: the text read since the last element, and the element.
            if (!m_work.spend(1 + m_pos - counted))
                return false;
            counted = m_pos;
            skipSpace();
            if (m_pos >= m_end)
                break;
            if (at(m_pos) != '<' || ++m_pos >= m_end)
                return false;
            if (at(m_pos) == '?' || at(m_pos) == '!') {
                if (!special())
                    return false;
                continue;
            }
            const qsizetype nameStart = m_pos;
            if (!findNext(" \r\n\t<>", false))
                return false;
            qsizetype nameLength = m_pos - nameStart;
            if (at(m_pos) != '>' && !findNext("<>", true))
                return false;
            if (at(m_pos) != '>')
                return false;
            const bool empty = at(m_pos - 1) == '/';
            if (empty)
                nameLength = std::min(nameLength, m_pos - nameStart - 1);
            ++m_pos;
            const std::string_view name(m_p + nameStart, size_t(nameLength));

            if (name == "plist") {
                if (open.empty() && hasRoot)
                    return true; // the parser stops before a second top level
                if (empty)
                    return false;
                open.push_back(plist);
                hasContent = false;
                continue;
            }
            if (name == "/plist") {
                if (!hasContent || open.empty() || open.back() != plist)
                    return false;
                open.pop_back();
                continue;
            }
            hasContent = true;
            if (name.starts_with('/')) {
                const std::string_view closed = name.substr(1);
                if (open.empty() || !((closed == "dict" && open.back() == dict) ||
                                      (closed == "array" && open.back() == array)))
                    return false;
                open.pop_back();
                hasKey = false;
                if (--parentDepth == 0)
                    return true; // the top element is complete: the parser stops here
                dictAtDepth.resize(size_t(parentDepth) + 1);
                parentIsDict = dictAtDepth.back();
                continue;
            }
            const bool isDict = name == "dict";
            const bool container = isDict || name == "array";
            qint64 bytes = 0;
            if (!container) {
                static constexpr std::string_view leaves[] = {"integer", "real", "date", "data",
                                                              "true",    "false", "string", "key"};
                if (std::find(std::begin(leaves), std::end(leaves), name) == std::end(leaves))
                    return false;
                if (!empty) {
                    const bool keepsSpace = name == "string" || name == "key";
                    const auto length = text(name, !keepsSpace);
                    if (!length)
                        return false;
                    bytes = *length;
                    if (name == "key" && !hasKey && parentDepth > 0 && parentIsDict) {
                        // Becomes the key node of the next value.
                        hasKey = true;
                        if (!m_tally.add(parentDepth + 1, 1, bytes))
                            return false;
                        continue;
                    }
                }
            }
            if (hasRoot && parentIsDict && !hasKey)
                return false; // a dictionary value without its key
            const int depth = hasRoot ? parentDepth + 1 : 1;
            if (!m_tally.add(depth, 1, bytes))
                return false;
            hasKey = false;
            if (!hasRoot) {
                hasRoot = true;
                if (!container)
                    return true; // a single value: the parser takes it and stops
                parentDepth = 1;
                parentIsDict = isDict;
                dictAtDepth = {false, isDict};
                if (!empty)
                    open.push_back(isDict ? dict : array);
                continue;
            }
            if (container && !empty) {
                open.push_back(isDict ? dict : array);
                parentDepth = depth;
                parentIsDict = isDict;
                dictAtDepth.resize(size_t(depth) + 1);
                dictAtDepth.back() = isDict;
            }
        }
        return open.empty();
    }

    const char* m_p;
    qsizetype m_end;
    qsizetype m_pos = 0;
    Tally m_tally;
    Work& m_work;
};

} // namespace

std::optional<Shape> measureXml(const QByteArray& data, qint64 budget, Work& work)
{
    return Xml(data, budget, work).measure();
}

} // namespace tidora::PlistShape::detail
