// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// The parser's debug-build checks cap nesting at a depth of its own, which its optimized build does
// not: a value passed over may nest deeper, and every build must read the same files.
#ifndef SIMDJSON_DEVELOPMENT_CHECKS
#define SIMDJSON_DEVELOPMENT_CHECKS 0
#endif
#include <simdjson.h>

namespace tidora {

/// Reading JSON in place with simdjson's On-Demand parser: a file's whole text in one padded buffer,
/// its values taken as the reader walks to them, each checked whole, with no document tree. Helpers
/// for a reader of one kind of file; any thread, one text per thread.
namespace JsonText {

namespace od = simdjson::ondemand;

/// A huge page: memory written from start to end faults once per one of these instead of once per
/// 4 KB page when asked to, which is most of what reading a long file costs on a virtual machine.
inline constexpr std::size_t kHugePage = std::size_t(2) << 20;
/// Asks for huge pages for the whole huge pages inside [begin, begin + bytes). Only a hint.
void adviseHugePages(const void* begin, std::size_t bytes);

/// One scalar as a reader that keeps numbers exact takes it: a whole number without a sign is
/// unsigned, with one signed, and a number with a fraction or an exponent, or too long for 64 bits,
/// is real.
struct Scalar {
    enum class Kind { null, boolean, integer, unsignedInteger, real, string };
    Kind kind = Kind::null;
    bool boolean = false;
    qint64 integer = 0;
    std::uint64_t unsignedInteger = 0;
    double number = 0;
    /// Into the text or the parser's own buffer; good until the next value is read.
    std::string_view text;

    bool isNumber() const { return kind == Kind::integer || kind == Kind::unsignedInteger || kind == Kind::real; }
    bool isInteger() const { return kind == Kind::integer || kind == Kind::unsignedInteger; }
    /// Either kind of whole number as a signed one (an unsigned one past the signed range wraps).
    qint64 asSigned() const { return kind == Kind::integer ? integer : qint64(unsignedInteger); }
};

/// A key's name. Nearly every name has no escape and is read in place; the rest are unescaped,
/// which also checks them. False when the name is not well formed.
inline bool keyName(od::field& field, std::string_view& name)
{
    const char* start = field.key().raw();
    const char* end = start;
    while (*end != '"' && *end != '\\')
        ++end;
    if (*end == '"') {
        name = std::string_view(start, std::size_t(end - start));
        return true;
    }
    return !field.unescaped_key().get(name);
}

/// The next member of an object: its name, its value and the value's type. False when the text is
/// not well formed there.
inline bool member(simdjson::simdjson_result<od::field> item, std::string_view& name, od::value& value,
                   od::json_type& type)
{
    od::field field;
    if (std::move(item).get(field) || !keyName(field, name))
        return false;
    value = field.value();
    return !value.type().get(type);
}

/// Calls `each(name, value, type)` for every member of `o` in order. False at the first member that is
/// not well formed or for which `each` gives false.
template <typename Each> bool eachMember(od::object o, Each&& each)
{
    for (auto item : o) {
        std::string_view name;
        od::value value;
        od::json_type type;
        if (!member(std::move(item), name, value, type) || !each(name, value, type))
            return false;
    }
    return true;
}

/// A string's bytes: straight from the text when it holds no escape, so the parser copies only the
/// few that do. False when it is not a well-formed string.
inline bool text(od::value& v, std::string_view& out)
{
    std::string_view token = v.raw_json_token();
    while (!token.empty() &&
           (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t'))
        token.remove_suffix(1);
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"' &&
        !std::memchr(token.data(), '\\', token.size())) {
        od::raw_json_string raw;
        if (v.get_raw_json_string().get(raw))
            return false;
        out = token.substr(1, token.size() - 2);
        return true;
    }
    return !v.get_string().get(out);
}

/// A scalar of type `type`, checked whole; false when it is not well formed or not a scalar.
/// Numbers are sorted by their text, not their value, so "1" and "1.0" stay apart and a whole
/// number never passes through a double.
inline bool scalar(od::value& v, od::json_type type, Scalar& out)
{
    using Kind = Scalar::Kind;
    switch (type) {
    case od::json_type::string:
        out.kind = Kind::string;
        return text(v, out.text);
    case od::json_type::boolean:
        out.kind = Kind::boolean;
        return !v.get_bool().get(out.boolean);
    case od::json_type::null: {
        out.kind = Kind::null;
        bool null = false;
        return !v.is_null().get(null) && null;
    }
    case od::json_type::number: {
        const std::string_view token = v.raw_json_token();
        const bool real = token.find_first_of(".eE") != std::string_view::npos;
        if (!real && token.front() != '-' && !v.get_uint64().get(out.unsignedInteger)) {
            out.kind = Kind::unsignedInteger;
            out.number = double(out.unsignedInteger);
            return true;
        }
        std::int64_t integer = 0;
        if (!real && token.front() == '-' && !v.get_int64().get(integer)) {
            out.kind = Kind::integer;
            out.integer = integer;
            out.number = double(out.integer);
            return true;
        }
        out.kind = Kind::real;
        return !v.get_double().get(out.number);
    }
    case od::json_type::array:
    case od::json_type::object:
        break;
    }
    return false;
}

/// Walks values nobody reads to their end, checking that they are well formed. With a stack of its
/// own rather than the call stack: such a value may nest as deep as the text is long.
class Skipper {
public:
    /// False when `v` is not well formed.
    bool passOver(od::value v);
    /// The same for a value whose type has been looked at already.
    bool discard(od::value& v, od::json_type type)
    {
        if (type == od::json_type::array || type == od::json_type::object)
            return passOver(v);
        Scalar ignored;
        return scalar(v, type, ignored);
    }

private:
    // A container being passed over: where its walk stands.
    struct Open {
        bool array;
        bool started = false;
        od::array_iterator items, itemsEnd;
        od::object_iterator fields, fieldsEnd;
    };
    std::vector<Open> m_open;
};

/// The whole text of a file with the zeroed tail the parser may read past its end. A large one asks
/// for huge pages (see kHugePage).
class PaddedText {
public:
    /// A copy of `size` bytes at `data`; false when memory ran out.
    bool assign(const char* data, std::size_t size);
    /// Everything `fd` gives until its end; false with errno in `error` when a read failed or memory
    /// ran out (ENOMEM). `expected` sizes the first buffer; a file that grows meanwhile is read to
    /// its new end.
    bool readAll(int fd, std::size_t expected, int& error);

    std::string_view text() const { return {m_data.get(), m_size}; }
    /// The text as the parser takes it, its padding zeroed.
    simdjson::padded_string_view view();

private:
    bool reserve(std::size_t bytes);

    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace JsonText

} // namespace tidora
