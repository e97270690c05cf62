#include "RawMdb.h"

#include <QFile>

#include <mdbtools.h>

#include <memory>
#include <vector>

namespace quilloa::bench {
namespace {

// Above the longest body of the benchmark's store, so no value is cut.
constexpr int kBindSize = 256 * 1024;

struct Closed
{
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};

struct Freed
{
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};

} // namespace

qint64 RawMdb::readTable(const QString& file, const QString& table)
{
    const std::unique_ptr<MdbHandle, Closed> mdb(
        mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS));
    if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE))
        return -1;
    mdb_set_bind_size(mdb.get(), kBindSize);
    const QByteArray name = table.toUtf8();
    const std::unique_ptr<MdbTableDef, Freed> def(
        mdb_read_table_by_name(mdb.get(), const_cast<char*>(name.constData()), MDB_TABLE));
    if (!def || !mdb_read_columns(def.get()))
        return -1;
    mdb_rewind_table(def.get());
    std::vector<std::vector<char>> values(def->num_cols, std::vector<char>(kBindSize));
    std::vector<int> lengths(def->num_cols);
    for (unsigned column = 0; column < def->num_cols; ++column)
        mdb_bind_column(def.get(), int(column) + 1, values[column].data(), &lengths[column]);
    qint64 rows = 0;
    while (mdb_fetch_row(def.get()))
        ++rows;
    return rows;
}

} // namespace quilloa::bench
