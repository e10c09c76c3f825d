#pragma once

#include "data/FirebirdApi.h"

#include <utility>

// Owners of the Firebird client's interfaces: each ends its handle on every path, the way the
// handle is meant to end when nobody ended it on purpose. A call that ends the handle itself
// (commit, detach, free, close) is followed by ended(); should that call throw, the owner still
// holds the handle and ends it.
namespace fb {

template <typename T, typename End>
class Handle {
public:
    Handle() = default;
    explicit Handle(T *handle) : m_handle(handle) {}
    ~Handle() { reset(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    Handle(Handle &&other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Handle &operator=(Handle &&other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }

    T *get() const { return m_handle; }
    T *operator->() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

    // Ends the held handle (if any) and holds the new one.
    void reset(T *handle = nullptr) noexcept
    {
        if (m_handle)
            End::end(m_handle);
        m_handle = handle;
    }
    // The handle was ended by the call just made; nothing is left to end.
    void ended() noexcept { m_handle = nullptr; }
    // Drops a handle whose server side is gone (a lost connection) without a call that would fail.
    void abandon() noexcept
    {
        if (m_handle)
            m_handle->release();
        m_handle = nullptr;
    }

private:
    T *m_handle = nullptr;
};

namespace ends {

// Each tries the ending the server understands; when that fails (the connection is lost), the
// client's side is freed all the same.
template <typename T, void (T::*Call)(Firebird::ThrowStatusWrapper *)>
struct Ending {
    static void end(T *handle) noexcept
    {
        try {
            Status status;
            (handle->*Call)(&status);
        } catch (const Firebird::FbException &) {
            handle->release();
        }
    }
};

struct Release {
    static void end(Firebird::IReferenceCounted *handle) noexcept { handle->release(); }
};

struct Dispose {
    static void end(Firebird::IDisposable *handle) noexcept { handle->dispose(); }
};

} // namespace ends

// An attachment, detached unless detached on purpose.
using Attachment = Handle<Firebird::IAttachment, ends::Ending<Firebird::IAttachment, &Firebird::IAttachment::detach<Firebird::ThrowStatusWrapper>>>;
// A transaction that rolls back unless committed (or rolled back) on purpose.
using Transaction = Handle<Firebird::ITransaction, ends::Ending<Firebird::ITransaction, &Firebird::ITransaction::rollback<Firebird::ThrowStatusWrapper>>>;
// A prepared statement, freed on the server.
using PreparedStatement = Handle<Firebird::IStatement, ends::Ending<Firebird::IStatement, &Firebird::IStatement::free<Firebird::ThrowStatusWrapper>>>;
// An open cursor, closed.
using ResultSet = Handle<Firebird::IResultSet, ends::Ending<Firebird::IResultSet, &Firebird::IResultSet::close<Firebird::ThrowStatusWrapper>>>;
// A blob being read or written: one not closed on purpose is cancelled, so no half-written blob stays.
using Blob = Handle<Firebird::IBlob, ends::Ending<Firebird::IBlob, &Firebird::IBlob::cancel<Firebird::ThrowStatusWrapper>>>;
// An attachment to a service manager; detaching stops a running action.
using Service = Handle<Firebird::IService, ends::Ending<Firebird::IService, &Firebird::IService::detach<Firebird::ThrowStatusWrapper>>>;
// A parameter block being built (DPB, TPB, SPB).
using XpbBuilder = Handle<Firebird::IXpbBuilder, ends::Dispose>;
// Metadata, metadata builders, the dispatcher: released.
template <typename T>
using Ref = Handle<T, ends::Release>;

} // namespace fb
