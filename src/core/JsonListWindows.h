// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/JsonText.h"

#include <QtGlobal>
#include <functional>

namespace tidora::JsonText {

/// A file that is one long list, read a window at a time: each window holds whole items of the
/// list and is handed to the parser as a list of its own, so the text and the parser's index of it
/// take the memory of one window however long the file is, and that memory is used again and again
/// instead of touched once. A quick pass over the bytes finds where items end (outside strings, at
/// the list's own level); the parser still checks every byte. Any thread; one reading per object.
class ListWindows {
public:
    /// Gives up to `room` bytes of the text into `into`: 0 at its end, -1 with errno set on a failure.
    using Fill = std::function<qsizetype(char* into, std::size_t room)>;
    /// Reads one window, a list padded for the parser; `offset` is where its items start in the
    /// text. Answers how many items it held, or -1 to stop.
    using Take = std::function<qsizetype(simdjson::padded_string_view window, std::size_t offset)>;

    enum class Outcome {
        /// Every window was taken, and together they are the whole list: nothing but white space
        /// around it, no empty place between two items.
        read,
        /// `fill` failed, or memory ran out (ENOMEM); errno in `error`.
        readFailed,
        /// `take` stopped.
        stopped,
        /// The text is not a list whose windows could be cut cleanly (not a list, cut short, an item
        /// missing between commas, something after it): only a reading in one piece says what it is.
        unsure,
    };

    /// `window` is the size windows are cut at; a single item longer than that gets a larger one.
    explicit ListWindows(std::size_t window) : m_window(std::max<std::size_t>(window, 64)) {}

    Outcome read(const Fill& fill, const Take& take, int& error);

private:
    enum class Where { before, inside, after };
    /// Reads the bytes [m_scanned, m_size) of the buffer; false when they cannot be part of a list.
    bool scan();
    bool grow(std::size_t capacity);
    /// Hands [m_start, end] to `take` with `end` made the list's closing bracket.
    qsizetype hand(const Take& take, std::size_t end);

    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::size_t m_window;
    std::unique_ptr<char, Free> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    std::size_t m_scanned = 0;
    /// Where the current window opens, on a '[' (the list's own, or one put in place of a comma).
    std::size_t m_start = 0;
    /// The last comma between two items of the list, 0 for none since m_start.
    std::size_t m_cut = 0;
    /// The list's closing bracket once met.
    std::size_t m_end = 0;
    /// Text offset of the buffer's first byte.
    std::size_t m_base = 0;
    Where m_where = Where::before;
    bool m_inString = false;
    bool m_escaped = false;
    std::size_t m_depth = 0;
};

} // namespace tidora::JsonText
