// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace tidora::test {

/// One object in memory of its own, so a test can destroy it while its coroutines wait and then
/// spoil what it held: a coroutine that touches the object after it resumes reads wild pointers and
/// crashes at once (under AddressSanitizer it is reported), where freed memory could still look
/// like the object and hide the fault.
template <typename T> class Scrappable {
public:
    template <typename... Args>
    explicit Scrappable(Args&&... args)
        : m_storage(static_cast<std::byte*>(::operator new(sizeof(T), std::align_val_t(alignof(T)))))
    {
        m_object = new (m_storage) T(std::forward<Args>(args)...);
    }
    ~Scrappable()
    {
        if (m_object)
            m_object->~T();
#if defined(__SANITIZE_ADDRESS__)
        ASAN_UNPOISON_MEMORY_REGION(m_storage, sizeof(T));
#endif
        ::operator delete(m_storage, std::align_val_t(alignof(T)));
    }
    Scrappable(const Scrappable&) = delete;
    Scrappable& operator=(const Scrappable&) = delete;

    T& operator*() const
    {
        return *m_object;
    }
    T* operator->() const
    {
        return m_object;
    }
    T* get() const
    {
        return m_object;
    }

    /// Runs the destructor, then fills the memory with a pattern that is no valid pointer.
    void scrap()
    {
        m_object->~T();
        m_object = nullptr;
        std::memset(m_storage, 0xA5, sizeof(T));
#if defined(__SANITIZE_ADDRESS__)
        ASAN_POISON_MEMORY_REGION(m_storage, sizeof(T));
#endif
    }

private:
    std::byte* m_storage;
    T* m_object = nullptr;
};

} // namespace tidora::test
