// The abort exception: how a broken invariant or an abort of the core reaches Python.
#pragma once

#include <Python.h>

#include <string_view>

namespace morvik::pymod {

// The exception type, derived directly from BaseException so that `except Exception` does not
// catch it. Created on first use and kept for the life of the process. Returns a borrowed
// reference, or null with an exception set when it cannot be created.
PyObject* abort_exception_type();

// Sets the abort exception with `message` as its single argument. Never throws.
void raise_abort(std::string_view message) noexcept;

// Replaces the pending Python exception (if any) by the abort exception carrying its text.
void convert_pending_to_abort() noexcept;

}  // namespace morvik::pymod
