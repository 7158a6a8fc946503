// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>

namespace tidora {

/// The hold a coroutine keeps on an object it works for (a store, a view, a widget, the application
/// model) across its suspensions. Work on the pool, a tool or a timer resumes the coroutine even
/// when that object was destroyed meanwhile, so after every `co_await` the coroutine asks `lost()`
/// before it touches the object, a member or a widget of it, and returns at once when it is gone.
/// A store that numbers its scans checks its generation after this, never instead of it.
/// Main thread; the object is not owned.
template <typename T> class Guarded {
public:
    // Implicit, so a coroutine can take its model or view as a `Guarded` parameter.
    Guarded(T* object) : m_object(object) {}
    Guarded(const QPointer<T>& object) : m_object(object) {}

    /// Destroyed since the hold was taken, or never given.
    bool lost() const { return m_object.isNull(); }
    T* get() const { return m_object.data(); }
    T* operator->() const { return m_object.data(); }
    T& operator*() const { return *m_object; }

private:
    QPointer<T> m_object;
};

} // namespace tidora
