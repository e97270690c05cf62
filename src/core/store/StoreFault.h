#pragma once

namespace quilloa {

// Why a store operation failed, in the terms the user can act on.
enum class StoreFault
{
    None,
    Missing,    // the file is not there
    Busy,       // another program holds a lock on it
    ReadOnly,   // the file or its folder cannot be written
    Unreadable, // the file is there but the user has no right to read it
    DiskFull,
    TooLong,     // a value is longer than its column allows
    Damaged,     // not a store, or a store that fails its check
    NoRow,       // the row to change is gone
    Unreachable, // the database server cannot be reached, or the connection to it was lost
    TooNew,      // made or changed by a newer program; detail() holds the store's version
    TimedOut,    // the database server did not answer within the time limit
    Failed,      // anything else: an I/O error, a broken statement
};

} // namespace quilloa
