#pragma once

#include "data/DatabaseError.h"

#include <firebird/Interface.h>

// Shared access to the Firebird client for the data layer's sources.
namespace fb {

Firebird::IMaster *master();
Firebird::IUtil *util();

// Firebird's error vector as text, decoded.
QString statusText(Firebird::IStatus *status);
DatabaseError toDatabaseError(const Firebird::FbException &error);

// Runs the body; a Firebird failure leaves it as DatabaseError.
template <typename Body>
auto guarded(Body &&body) -> decltype(body())
{
    try {
        return body();
    } catch (const Firebird::FbException &error) {
        throw toDatabaseError(error);
    }
}

// A status for one call chain; a failing call throws FbException. Pass it as &status.
class Status : public Firebird::ThrowStatusWrapper {
public:
    Status() : Firebird::ThrowStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
};

} // namespace fb
