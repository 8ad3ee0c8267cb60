#include "app/CWFDoc.h"
#include "bench/BulkInsert.h"
#include "common/RecordsetWalk.h"
#include "database/DatabaseFiles.h"
#include "database/GlobalRecordsets.h"
#include "database/InstallationDatabases.h"
#include "database/Schema.h"
#include "image/BinderList.h"
#include "image/CBindManager.h"
#include "image/CPagedBinder.h"
#include "link/INetCommandSink.h"
#include "platform/Database.h"
#include "platform/SqlStatement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kSingleCredentials = 20000;
constexpr int kEntryCodes = 20000;
constexpr int kDirectoryEntries = 10000;
constexpr int kCards = 10000;
constexpr int kFirstEntryCode = 10000000;
constexpr std::uint8_t kNodeA1 = 11;

class CountingSink : public INetCommandSink
{
public:
    bool StoreCommand(const CNetCommand&) override
    {
        ++stored;
        return true;
    }
    void SetStartFlag(int, int) override {}
    bool TakeStartFlag(int, int) override { return false; }

    long stored = 0;
};

// A site at the panels' limits for the credential trees and the directory,
// opened once per run.
CWFDoc& Site()
{
    static QTemporaryDir dir;
    static CWFDoc doc;
    static const bool made = [] {
        doc.m_strInstallationFolder = dir.path();
        doc.CreateInstallationFolders();
        const QString database = doc.BuildPath(CWFDoc::kInstallationDatabase, QString());
        Schema::CreateInstallationDatabases(database);
        const auto file = [&](const char* name) { return database + QLatin1Char('/') + QLatin1String(name); };
        for (const auto& [name, table, column] :
             {std::tuple{DatabaseFiles::Cards, "CardsSingle", "CardIDSingle"},
              std::tuple{DatabaseFiles::Transmitters, "TransmittersSingle", "XmtrIDSingle"}}) {
            Fill(file(name),
                 QStringLiteral("INSERT INTO %1 (%2, UserIDSingle) VALUES (?, ?)").arg(QLatin1String(table),
                                                                                      QLatin1String(column)),
                 kSingleCredentials, [](SqlStatement& s, int row) {
                     s.Bind(1, 500000.0 + row * 3);
                     s.BindInt64(2, row % 9000 + 1);
                 });
        }
        Fill(file(DatabaseFiles::EntryCodes), QStringLiteral("INSERT INTO EntryCodes (Code, UserID) VALUES (?, ?)"),
             kEntryCodes, [](SqlStatement& s, int row) {
                 s.Bind(1, QString::number(kFirstEntryCode + row * 37));
                 s.BindInt64(2, row % 9000 + 1);
             });
        Fill(file(DatabaseFiles::EntryNumbers),
             QStringLiteral("INSERT INTO EntryNumbers (UserID, TenantName, UserDirectoryCode, PhoneNumber, SubsetA) "
                            "VALUES (?, ?, ?, '5551234', -1)"),
             kDirectoryEntries, [](SqlStatement& s, int row) {
                 s.BindInt64(1, row + 1);
                 s.Bind(2, QStringLiteral("Tenant %1").arg((row * 7919) % kDirectoryEntries, 5, 10, QLatin1Char('0')));
                 s.Bind(3, QString::number(row));
             });
        Fill(file(DatabaseFiles::Cards), QStringLiteral("INSERT INTO Cards (CardID, UserID, Suspended) VALUES (?, ?, ?)"),
             kCards, [](SqlStatement& s, int row) {
                 s.Bind(1, 100000.0 + row);
                 s.BindInt64(2, row % 9000 + 1);
                 s.BindInt64(3, row % 10 == 0 ? -1 : 0);
             });
        return OpenInstallationDatabases(database);
    }();
    (void)made;
    return doc;
}

// Every binder of a full run over the site, the trees kept from the run before.
void BM_BindAllFullSite(benchmark::State& state)
{
    CWFDoc& doc = Site();
    CountingSink sink;
    for (auto _ : state) {
        DirectoryWorkArea area{};
        CBindManager manager(doc, sink);
        if (!manager.BindAll(area, 0))
            state.SkipWithError("bind failed");
    }
}
BENCHMARK(BM_BindAllFullSite)->Unit(benchmark::kMillisecond);

// The first run, when no tree file exists yet and every credential takes a slot.
void BM_BindAllFirstRun(benchmark::State& state)
{
    CWFDoc& doc = Site();
    CountingSink sink;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* name : {"SingleCards.dat", "SingleTransmitters.dat", "EntryCodes.dat"})
            QFile::remove(doc.BuildPath(CWFDoc::kVestrels, QString::fromLatin1(name)));
        state.ResumeTiming();
        DirectoryWorkArea area{};
        CBindManager manager(doc, sink);
        if (!manager.BindAll(area, 0))
            state.SkipWithError("bind failed");
    }
}
BENCHMARK(BM_BindAllFirstRun)->Unit(benchmark::kMillisecond);

// Everything a node that gets everything is sent from the paged files.
void BM_GenerateEveryPagedFileForOneNode(benchmark::State& state)
{
    CWFDoc& doc = Site();
    CountingSink sink;
    {
        DirectoryWorkArea area{};
        CBindManager manager(doc, sink);
        manager.BindAll(area, 0);
    }
    for (auto _ : state) {
        sink.stored = 0;
        CBindManager manager(doc, sink);
        for (const BinderEntry& entry : PagedBinders())
            if (!entry.make(manager)->GenerateCommands(kNodeA1, 1))
                state.SkipWithError("generation failed");
    }
    state.counters["writes"] = static_cast<double>(sink.stored);
}
BENCHMARK(BM_GenerateEveryPagedFileForOneNode)->Unit(benchmark::kMillisecond);

// The tables of a check's argument: 0 the 10 000 cards, 1 every table a
// full run's bind reads.
std::vector<Recordset*> CheckedTables(std::int64_t which, CBindManager& manager)
{
    return which == 0 ? std::vector<Recordset*>{&g_setCards} : manager.BoundTables(0);
}

// The check a run makes of each table before its rows are bound, beside a
// bare SQLite read of every row of the same tables: the check reads each
// page once as well, the indexes' too, and finds each row's index entries.
void BM_CheckTablesBeforeTheBind(benchmark::State& state)
{
    CountingSink sink;
    CBindManager manager(Site(), sink);
    const std::vector<Recordset*> tables = CheckedTables(state.range(0), manager);
    for (auto _ : state)
        CheckOpenTables(tables);
}
BENCHMARK(BM_CheckTablesBeforeTheBind)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CheckTablesBeforeTheBindBaseline(benchmark::State& state)
{
    CountingSink sink;
    CBindManager manager(Site(), sink);
    const std::vector<Recordset*> tables = CheckedTables(state.range(0), manager);
    for (auto _ : state) {
        for (Recordset* table : tables) {
            const auto database = Database::Open(table->GetDefaultDBName());
            SqlStatement rows(database->Handle(), QStringLiteral("SELECT * FROM %1").arg(table->GetDefaultSQL()));
            while (rows.Step())
                benchmark::DoNotOptimize(rows.Int64(0));
        }
    }
}
BENCHMARK(BM_CheckTablesBeforeTheBindBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
