#include "OldImportBench.h"

#include "BenchGoals.h"
#include "RawMdb.h"

#include "core/oldimport/OldDataImport.h"
#include "core/store/StoreConnection.h"
#include "support/TestProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <cstdio>

namespace quilloa::bench {
namespace {

constexpr int kRecords = 55000;
// Each run reads and writes the whole folder, several seconds: a few runs show the pace.
constexpr int kRuns = 3;

const QString kSize = QStringLiteral("55,000 records");

QString sourceFile(const QString& relative)
{
    return QStringLiteral(QUILLOA_SOURCE_DIR "/") + relative;
}

} // namespace

// The archive is kept packed in the source (36 MB unpacked) and unpacked once.
QString OldImportBench::prepare(const QString& dataRoot, QString* error)
{
    const QString folder = dataRoot + QStringLiteral("/oldimport-%1").arg(kRecords);
    const QString archive = folder + QStringLiteral("/档案.dat");
    if (QFile::exists(archive))
        return folder;
    QDir().mkpath(folder);
    QProcess xz;
    xz.setStandardOutputFile(archive + QStringLiteral(".part"));
    xz.start(QStringLiteral("xz"),
             {QStringLiteral("-dc"), sourceFile(QStringLiteral("bench/data/档案-55000.dat.xz"))});
    const bool unpacked =
        xz.waitForFinished(120000) && xz.exitStatus() == QProcess::NormalExit && xz.exitCode() == 0;
    const QString settings = folder + QStringLiteral("/设置.dat");
    QFile::remove(settings);
    if (!unpacked || !QFile::rename(archive + QStringLiteral(".part"), archive) ||
        !QFile::copy(sourceFile(QStringLiteral("tests/data/oldimport/pw/设置.dat")), settings)) {
        *error = QStringLiteral("cannot unpack the older program's archive into ") + folder;
        return QString();
    }
    return folder;
}

void OldImportBench::run(const QString& dataRoot)
{
    QString error;
    const QString old = prepare(dataRoot, &error);
    if (old.isEmpty()) {
        m_table.skip(QStringLiteral("Import the older program's data folder"), kSize,
                     goals::kOldImport, error);
        return;
    }
    const Timing ours = Timing::measureTimed(
        [&old] {
            const test::TestProgramFolder folder;
            QElapsedTimer clock;
            clock.start();
            const OldDataImport::Outcome outcome =
                OldDataImport(folder.paths())
                    .run(old, StoreLocation(), false, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            if (!outcome.ok || outcome.counts.recordsRead != kRecords)
                qFatal("the import failed: %s", qPrintable(outcome.message));
            StoreConnection::closeAll();
            return ms;
        },
        kRuns, kRuns, 0, 0);
    const Timing raw = Timing::measure(
        [&old] {
            if (RawMdb::readTable(old + QStringLiteral("/档案.dat"), QStringLiteral("档案")) !=
                kRecords)
                qFatal("libmdb could not read the archive");
        },
        kRuns, kRuns, 0, 0);
    m_table.add({QStringLiteral("Import the older program's data folder (libmdb: its archive "
                                "read alone)"),
                 kSize, ours, raw, goals::kOldImport, QString()});
}

} // namespace quilloa::bench
