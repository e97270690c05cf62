#pragma once

#include "ResultTable.h"

#include <QString>

namespace quilloa::bench {

// Bringing a clinic's older data folder in: an archive of 55,000 records and its settings,
// read, checked and written into empty stores, beside reading the same table with libmdb alone.
class OldImportBench
{
public:
    explicit OldImportBench(ResultTable& table) : m_table(table) {}
    // `dataRoot` is where the unpacked folder is kept between runs.
    void run(const QString& dataRoot);

private:
    static QString prepare(const QString& dataRoot, QString* error);

    ResultTable& m_table;
};

} // namespace quilloa::bench
