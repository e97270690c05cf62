#include "core/startup/CommandLine.h"
#include "core/store/StoreLocation.h"
#include "core/text/SecretMask.h"

#include <QTest>

using namespace quilloa;

namespace {

QStringList args(std::initializer_list<const char*> list)
{
    QStringList result{QStringLiteral("quilloa")};
    for (const char* a : list)
        result << QString::fromUtf8(a);
    return result;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void noArgumentsStartsWithDefaults()
    {
        CommandLine line;
        QVERIFY(line.parse(args({})));
        QVERIFY(line.dataFolder().isEmpty());
        QVERIFY(!line.quitAfterStart());
        QVERIFY(!line.helpRequested());
        QVERIFY(!line.versionRequested());
        QVERIFY(!CommandLine::asksForTextOnly(args({})));
    }

    void dataFolderInBothSpellings()
    {
        CommandLine separate;
        QVERIFY(separate.parse(args({"--data", "/mnt/诊所"})));
        QCOMPARE(separate.dataFolder(), QStringLiteral("/mnt/诊所"));
        CommandLine joined;
        QVERIFY(joined.parse(args({"--data=/srv/q", "--quit-after-start"})));
        QCOMPARE(joined.dataFolder(), QStringLiteral("/srv/q"));
        QVERIFY(joined.quitAfterStart());
    }

    void faultyArgumentsAreRefusedWithAReason()
    {
        CommandLine missingValue;
        QVERIFY(!missingValue.parse(args({"--data"})));
        QVERIFY(!missingValue.errorText().isEmpty());
        CommandLine emptyValue;
        QVERIFY(!emptyValue.parse(args({"--data="})));
        QVERIFY(emptyValue.errorText().contains(QStringLiteral("--data")));
        // An empty server would quietly fall back to this computer's files.
        CommandLine emptyStore;
        QVERIFY(!emptyStore.parse(args({"--store", " "})));
        QVERIFY(emptyStore.errorText().contains(QStringLiteral("--store")));
        CommandLine store;
        QVERIFY(store.parse(args({"--store", "service=clinic"})));
        QCOMPARE(store.store(), QStringLiteral("service=clinic"));
        CommandLine unknown;
        QVERIFY(!unknown.parse(args({"--colour"})));
        QVERIFY(!unknown.errorText().isEmpty());
        CommandLine stray;
        QVERIFY(!stray.parse(args({"档案.dat"})));
        QVERIFY(stray.errorText().contains(QStringLiteral("档案.dat")));
    }

    // A password typed into a server text never comes back in an error, however it is written.
    void errorsNeverQuoteAPassword()
    {
        CommandLine stray;
        QVERIFY(!stray.parse(args({"--stor", "postgresql://clinic:s3cr'et@host/db"})));
        CommandLine misspelt;
        QVERIFY(!misspelt.parse(args({"--store", "host=h", "password = 's3cr\'et' x"})));
        const StoreResult<StoreLocation> unreadable =
            StoreLocation::server(QStringLiteral("host='h password=s3cr'et"));
        QVERIFY(!unreadable.ok());
        for (const QString& shown :
             {stray.errorText(), misspelt.errorText(), unreadable.error(),
              SecretMask::mask(
                  QStringLiteral("postgresql://h/db?sslmode=require&password=s3cr'et")),
              SecretMask::mask(QStringLiteral("PGPASSWORD=s3cr'et quilloa")),
              SecretMask::mask(QStringLiteral("host=h pasword=s3cr'et dbname=d")),
              SecretMask::mask(QStringLiteral("host=h passwort = s3cr et")),
              SecretMask::mask(QStringLiteral("postgresql://h/db?pwd=s3cr&%70assword=s3cr")),
              SecretMask::mask(QStringLiteral("postgresql://clinic:p@s3cr/t@h/db")),
              SecretMask::mask(QStringLiteral("host=h password='s3cr"))}) {
            QVERIFY2(!shown.contains(QStringLiteral("s3cr")), qPrintable(shown));
        }
        QCOMPARE(SecretMask::mask(QStringLiteral("postgresql://clinic:x@h/db")),
                 QStringLiteral("postgresql://clinic:***@h/db"));
    }

    // Whatever ends at the terminal is decided before the window system starts; the window
    // system's own options are still its own.
    void helpVersionAndRefusalsNeedNoWindow()
    {
        for (const char* option : {"--help", "-h", "--help-all", "--version", "-v"})
            QVERIFY2(CommandLine::asksForTextOnly(args({option})), option);
        for (const char* refused : {"--bogus", "处方.csv", "--data"})
            QVERIFY2(CommandLine::asksForTextOnly(args({refused})), refused);
        QVERIFY(CommandLine::asksForTextOnly(args({"--help", "--colour"})));
        QVERIFY(!CommandLine::asksForTextOnly(args({"--data", "/x"})));
        QVERIFY(!CommandLine::asksForTextOnly(
            args({"-platform", "offscreen", "-style=fusion", "-reverse", "--data", "/x"})));
        CommandLine toolkit;
        QVERIFY(toolkit.parse(args({"-platform", "offscreen", "--data", "/x"})));
        QCOMPARE(toolkit.dataFolder(), QStringLiteral("/x"));
    }

    // The copy runs at a terminal without a window; an empty server would copy nowhere.
    void copyStoresToNeedsAServerAndNoWindow()
    {
        CommandLine line;
        QVERIFY(line.parse(args({"--data", "/x", "--copy-stores-to", "postgresql://h/db"})));
        QCOMPARE(line.copyStoresTo(), QStringLiteral("postgresql://h/db"));
        QVERIFY(CommandLine::asksToCopyStores(args({"--copy-stores-to=service=clinic"})));
        QVERIFY(!CommandLine::asksToCopyStores(args({"--store", "service=clinic"})));
        CommandLine empty;
        QVERIFY(!empty.parse(args({"--copy-stores-to="})));
        QVERIFY(empty.errorText().contains(QStringLiteral("--copy-stores-to")));
        QVERIFY(!CommandLine::asksToCopyStores(args({"--copy-stores-to="})));
        // Preparing a server needs the workstations' role too.
        QVERIFY(CommandLine::asksToPrepareServer(
            args({"--prepare-server", "service=clinic", "--workstation-role", "rooms"})));
        CommandLine roleless;
        QVERIFY(!roleless.parse(args({"--prepare-server", "service=clinic"})));
        QVERIFY(roleless.errorText().contains(QStringLiteral("--workstation-role")));
    }

    void helpNamesDataOptionAndFolderButNotTheTestOption()
    {
        CommandLine line;
        QVERIFY(line.parse(args({"--help"})));
        QVERIFY(line.helpRequested());
        const QString text = line.helpText(QStringLiteral("数据文件夹：/x"));
        QVERIFY(text.contains(QStringLiteral("--data")));
        QVERIFY(text.contains(QStringLiteral("--version")));
        QVERIFY(text.trimmed().endsWith(QStringLiteral("数据文件夹：/x")));
        QVERIFY(!text.contains(QStringLiteral("quit-after-start")));
        QVERIFY(!text.contains(QStringLiteral("-platform")));
        // --help-all adds the window system's options, and still ends with the folder.
        CommandLine all;
        QVERIFY(all.parse(args({"--help-all"})));
        const QString allText = all.helpText(QStringLiteral("数据文件夹：/x"));
        QVERIFY(allText.startsWith(text.left(text.indexOf(QStringLiteral("数据文件夹")))));
        for (const char* option : {"-platform <", "-style <", "-reverse "})
            QVERIFY2(allText.contains(QLatin1String(option)), option);
        QVERIFY(allText.trimmed().endsWith(QStringLiteral("数据文件夹：/x")));
    }

    void versionIsProgramNameAndNumber()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0"));
        const QString text = CommandLine::versionText();
        QVERIFY(text.endsWith(QStringLiteral(" 2.0\n")));
        QVERIFY(!text.contains(QLatin1Char('/')));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
