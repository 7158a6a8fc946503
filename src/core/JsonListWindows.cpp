// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/JsonListWindows.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tidora::JsonText {

namespace {
constexpr std::size_t kPadding = simdjson::SIMDJSON_PADDING;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}
} // namespace

bool ListWindows::grow(std::size_t capacity)
{
    std::unique_ptr<char, Free> grown(static_cast<char*>(std::malloc(capacity)));
    if (!grown)
        return false;
    if (m_size > 0)
        std::memcpy(grown.get(), m_buffer.get(), m_size);
    m_buffer = std::move(grown);
    m_capacity = capacity;
    return true;
}

bool ListWindows::scan()
{
    const char* const b = m_buffer.get();
    const std::size_t n = m_size;
    std::size_t i = m_scanned;
    while (i < n) {
        if (m_where != Where::inside) {
            const char c = b[i];
            if (!isSpace(c)) {
                if (m_where == Where::after || c != '[')
                    return false;
                m_where = Where::inside;
                m_depth = 1;
                m_start = i;
            }
            ++i;
            continue;
        }
        if (m_inString) {
            if (m_escaped) {
                m_escaped = false;
                ++i;
                continue;
            }
            while (i < n && b[i] != '"' && b[i] != '\\')
                ++i;
            if (i == n)
                break;
            if (b[i] == '\\')
                m_escaped = true;
            else
                m_inString = false;
            ++i;
            continue;
        }
        switch (b[i]) {
        case '"':
            m_inString = true;
            break;
        case '[':
        case '{':
            ++m_depth;
            break;
        case ']':
        case '}':
            if (--m_depth == 0) {
                if (b[i] != ']')
                    return false;
                m_end = i;
                m_where = Where::after;
            }
            break;
        case ',':
            if (m_depth == 1)
                m_cut = i;
            break;
        default:
            break;
        }
        ++i;
    }
    m_scanned = n;
    return true;
}

qsizetype ListWindows::hand(const Take& take, std::size_t end)
{
    // The bytes after the window become its padding for the moment: they are kept aside and put back.
    char* const b = m_buffer.get();
    char kept[kPadding];
    std::memcpy(kept, b + end + 1, kPadding);
    const char was = b[end];
    b[end] = ']';
    std::memset(b + end + 1, 0, kPadding);
    const std::size_t length = end + 1 - m_start;
    const qsizetype items =
        take(simdjson::padded_string_view(b + m_start, length, length + kPadding), m_base + m_start);
    b[end] = was;
    std::memcpy(b + end + 1, kept, kPadding);
    return items;
}

ListWindows::Outcome ListWindows::read(const Fill& fill, const Take& take, int& error)
{
    error = 0;
    if (!grow(m_window + kPadding)) {
        error = ENOMEM;
        return Outcome::readFailed;
    }
    qsizetype windows = 0;
    for (;;) {
        if (m_capacity - kPadding == m_size && !grow(m_capacity * 2)) {
            error = ENOMEM;
            return Outcome::readFailed;
        }
        const qsizetype n = fill(m_buffer.get() + m_size, m_capacity - kPadding - m_size);
        if (n < 0) {
            error = errno;
            return Outcome::readFailed;
        }
        if (n == 0)
            break;
        m_size += std::size_t(n);
        if (!scan())
            return Outcome::unsure;
        if (m_where == Where::before) {
            // Only white space so far.
            m_base += m_size;
            m_size = m_scanned = 0;
            continue;
        }
        if (m_where == Where::after) {
            // White space after the list needs no room.
            m_size = m_scanned = m_end + 1;
            continue;
        }
        if (m_cut == 0 || m_size - m_start < m_window)
            continue;
        const qsizetype items = hand(take, m_cut);
        if (items < 0)
            return Outcome::stopped;
        // Two commas with nothing between them.
        if (items == 0)
            return Outcome::unsure;
        ++windows;
        // What follows the comma opens the next window, behind a bracket of its own.
        char* const b = m_buffer.get();
        const std::size_t rest = m_size - m_cut - 1;
        std::memmove(b + 1, b + m_cut + 1, rest);
        b[0] = '[';
        m_base += m_cut;
        m_size = m_scanned = rest + 1;
        m_start = 0;
        m_cut = 0;
    }
    if (m_where != Where::after)
        return Outcome::unsure;
    const qsizetype items = hand(take, m_end);
    if (items < 0)
        return Outcome::stopped;
    // A comma right before the closing bracket.
    if (items == 0 && windows > 0)
        return Outcome::unsure;
    return Outcome::read;
}

} // namespace tidora::JsonText
