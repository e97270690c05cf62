#pragma once

#include <QSqlDatabase>
#include <QSqlError>

namespace quilloa {

// The name index's tables and triggers (see NameIndex), made and checked on a bare connection:
// the steps that open and upgrade a store run them before any store operation can.
class NameIndexTables
{
public:
    // Every name character up to this position is indexed. Longer names (the column holds 10)
    // are marked, and while such a name exists searches fall back to the plain query.
    static constexpr int kIndexedLength = 10;

    // Creates the index objects, or makes them afresh when they are not the ones this program
    // keeps or no longer match the rows' numbers; a sound index is left as it is. The records
    // already stored are left to NameIndex::build(). Runs inside the caller's transaction; does
    // nothing on a file without 档案. The error of the statement that failed, if one did.
    static QSqlError create(QSqlDatabase& db);
    // The same at every opening, in a transaction of its own: another tool may have dropped
    // the index or numbered the rows afresh.
    static void ensure(QSqlDatabase& db);

    // Leaves every record of the file open on `db` to NameIndex::build(), as in a store made before
    // the index existed, for a file whose records were written while its triggers were set aside (a
    // backup being written): the index is derived from the records, so a backup need not spend
    // its time on it, and a store opened from it fills it while idle. Runs inside the caller's
    // transaction; the error of the failing statement.
    static QSqlError leaveToBuild(QSqlDatabase& db);

private:
    static bool isSound(QSqlDatabase& db);
};

} // namespace quilloa
