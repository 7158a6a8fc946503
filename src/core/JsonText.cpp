// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/JsonText.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sys/mman.h>

namespace tidora::JsonText {

void adviseHugePages(const void* begin, std::size_t bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t from = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    const std::uintptr_t to = (start + bytes) & ~std::uintptr_t(kHugePage - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

bool Skipper::passOver(od::value v)
{
    std::vector<Open>& open = m_open;
    open.clear();
    // Opens a container, or reads a scalar whole; false when it is not well formed.
    const auto enter = [&open](od::value& value) {
        od::json_type type;
        if (value.type().get(type))
            return false;
        if (type == od::json_type::array) {
            od::array a;
            Open o{true, false, {}, {}, {}, {}};
            if (value.get_array().get(a) || a.begin().get(o.items) || a.end().get(o.itemsEnd))
                return false;
            open.push_back(o);
            return true;
        }
        if (type == od::json_type::object) {
            od::object a;
            Open o{false, false, {}, {}, {}, {}};
            if (value.get_object().get(a) || a.begin().get(o.fields) || a.end().get(o.fieldsEnd))
                return false;
            open.push_back(o);
            return true;
        }
        Scalar ignored;
        return scalar(value, type, ignored);
    };
    if (!enter(v))
        return false;
    while (!open.empty()) {
        Open& top = open.back();
        // The child before this one is read to its end by now.
        if (top.started) {
            if (top.array)
                ++top.items;
            else
                ++top.fields;
        }
        top.started = true;
        if (top.array ? !(top.items != top.itemsEnd) : !(top.fields != top.fieldsEnd)) {
            open.pop_back();
            continue;
        }
        od::value child;
        if (top.array) {
            if ((*top.items).get(child))
                return false;
        } else {
            od::field field;
            std::string_view name;
            if ((*top.fields).get(field) || !keyName(field, name))
                return false;
            child = field.value();
        }
        if (!enter(child))
            return false;
    }
    return true;
}

bool PaddedText::reserve(std::size_t bytes)
{
    std::size_t wanted = bytes + simdjson::SIMDJSON_PADDING;
    if (wanted <= m_capacity)
        return true;
    const bool huge = wanted >= kHugePage;
    if (huge)
        wanted = (wanted + kHugePage - 1) / kHugePage * kHugePage;
    std::unique_ptr<char, Free> grown(
        static_cast<char*>(huge ? std::aligned_alloc(kHugePage, wanted) : std::malloc(wanted)));
    if (!grown)
        return false;
    if (huge)
        adviseHugePages(grown.get(), wanted);
    if (m_size > 0)
        std::memcpy(grown.get(), m_data.get(), m_size);
    m_data = std::move(grown);
    m_capacity = wanted;
    return true;
}

bool PaddedText::assign(const char* data, std::size_t size)
{
    m_size = 0;
    if (!reserve(size))
        return false;
    if (size > 0)
        std::memcpy(m_data.get(), data, size);
    m_size = size;
    return true;
}

bool PaddedText::readAll(int fd, std::size_t expected, int& error)
{
    error = 0;
    m_size = 0;
    if (!reserve(std::max<std::size_t>(expected, 64 * 1024))) {
        error = ENOMEM;
        return false;
    }
    for (;;) {
        if (m_capacity - simdjson::SIMDJSON_PADDING == m_size && !reserve(m_size * 2)) {
            error = ENOMEM;
            return false;
        }
        const std::size_t room = m_capacity - simdjson::SIMDJSON_PADDING - m_size;
        const qsizetype n = FileIo::readSome(fd, m_data.get() + m_size, qsizetype(room));
        if (n < 0) {
            error = errno;
            return false;
        }
        if (n == 0)
            return true;
        m_size += std::size_t(n);
    }
}

simdjson::padded_string_view PaddedText::view()
{
    std::memset(m_data.get() + m_size, 0, simdjson::SIMDJSON_PADDING);
    return simdjson::padded_string_view(m_data.get(), m_size, m_size + simdjson::SIMDJSON_PADDING);
}

} // namespace tidora::JsonText
