/*
 * Implements a keyset recordset over one SQLite table. Open binds the fields the subclass
 * exchanges, checks them against the table, evaluates their column defaults and prepares a
 * read-by-rowid statement. BuildKeyset then takes the rowids that the filter and sort select into
 * m_keys. Moving walks the keyset and reads each row by rowid into the bindings, marking rows that
 * no longer exist as deleted. AddNew, Edit, Update, Delete and DeleteAll write through cached
 * prepared statements and keep the keyset in step; rows added here wait at its end until Requery
 * places them, and the database's write mark tells whether the keyset still matches the table.
 */
#include "platform/Recordset.h"

#include "platform/DatabaseException.h"
#include "platform/JetSql.h"
#include "platform/SqlStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace
{
// Gives the bound field names, as BracketName writes them, comma-separated in binding order;
// ReadRow relies on this order to load column i into binding i.
QString Columns(const std::vector<FieldBinding>& bindings)
{
    QStringList names;
    for (const FieldBinding& binding : bindings)
        names << BracketName(binding.name);
    return names.join(QStringLiteral(", "));
}

// Empty conditions are dropped and each other one is parenthesised, so an OR inside one cannot
// join its neighbour: {"A = 1", "", "B OR C"} gives " WHERE (A = 1) AND (B OR C)", and no
// conditions give an empty string.
QString JoinConditions(const QStringList& conditions)
{
    QStringList parts;
    for (const QString& condition : conditions)
        if (!condition.isEmpty())
            parts << QLatin1Char('(') + condition + QLatin1Char(')');
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// Binds the values from parameter 1; returns the next parameter's number.
int BindValues(SqlStatement& query, const std::vector<QVariant>& values)
{
    // Example: two values go to parameters 1 and 2 and the result is 3, where a caller then binds
    // a trailing rowid.
    int n = 0;
    for (const QVariant& value : values)
        query.Bind(++n, value);
    return n + 1;
}

// Resets the statement however the rows are left, so it holds no read lock.
class ResetAfterUse
{
public:
    explicit ResetAfterUse(SqlStatement& query) : m_query(query) {}
    // Runs on normal exit and on a throw alike, so a query abandoned mid-walk is still reset.
    ~ResetAfterUse() { m_query.Reset(); }
    ResetAfterUse(const ResetAfterUse&) = delete;
    ResetAfterUse& operator=(const ResetAfterUse&) = delete;

private:
    SqlStatement& m_query;
};

// Every move, find and bookmark call that finds no current row throws through here, so all of them
// report the same JetError.
[[noreturn]] void NoCurrentRecord()
{
    throw DatabaseException(JetError::NoCurrentRecord, QStringLiteral("No current record."));
}
} // namespace

Recordset::Recordset() = default;

Recordset::~Recordset()
{
    Close();
}

void Recordset::Open(const QString& sql)
{
    // Reopening drops the previous table's statements and keyset first.
    Close();
    std::shared_ptr<Database> database = Database::Open(GetDefaultDBName());
    // An empty sql falls back to the default SQL; of the parsed select only the table, WHERE and
    // ORDER BY are used.
    const JetSql::Select select = JetSql::ParseSelect(sql.isEmpty() ? GetDefaultSQL() : sql);
    FieldExchange fx;
    // fx collects the subclass's field bindings, and their order fixes the column order of every
    // statement built below.
    DoFieldExchange(fx);

    const std::vector<ColumnDef> columns = database->Fields(select.table);
    int keyIndex = -1;
    QStringList defaults;
    for (const FieldBinding& binding : fx.Bindings()) {
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const ColumnDef& c) {
            return c.name.compare(binding.name, Qt::CaseInsensitive) == 0;
        });
        // An old installation's file may lack a field that we bind.
        if (column == columns.end())
            throw DatabaseException(JetError::FieldMissing, QStringLiteral("The field '%1' does not exist in '%2'.")
                                                                .arg(binding.name, database->Path()));
        // The last binding whose column is a key column becomes m_keyIndex, which Update treats as
        // the row identifier.
        if (column->key != ColumnDef::NotKey)
            keyIndex = static_cast<int>(defaults.size());
        // A column without a default gets NULL, so default i always lines up with binding i.
        defaults << (column->defaultValue.isEmpty() ? QStringLiteral("NULL") : column->defaultValue);
    }
    std::vector<QVariant> defaultValues;
    if (!defaults.isEmpty()) {
        // The engine evaluates every default expression in one row, so AddNew gets the values the
        // table itself would give.
        SqlStatement query(database->Handle(), QStringLiteral("SELECT ") + defaults.join(QStringLiteral(", ")));
        query.Step();
        for (int i = 0; i < defaults.size(); ++i)
            defaultValues.push_back(query.Value(i));
    }
    // Everything that can fail runs before any member is set, so a throw up to here leaves the
    // recordset closed.
    auto readRow = std::make_unique<SqlStatement>(
        database->Handle(),
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(Columns(fx.Bindings()), BracketName(select.table)));

    m_database = std::move(database);
    m_database->AddUser(this);
    m_bindings = fx.Bindings();
    m_readRow = std::move(readRow);
    m_table = select.table;
    m_keyIndex = keyIndex;
    m_defaults = std::move(defaultValues);
    m_where = select.where;
    m_orderBy = select.orderBy;
    // A failed keyset query must not leave a half-open recordset that still holds the database.
    try {
        BuildKeyset();
    } catch (...) {
        Close();
        throw;
    }
}

void Recordset::Close()
{
    if (!m_database)
        return;
    // Statements go before the database is released, since each was prepared on its handle; the
    // keyset then returns to a closed recordset's state, before first and after last.
    m_readRow.reset();
    m_queries.clear();
    m_findMatches = {};
    m_inserts.clear();
    m_updates.clear();
    m_deleteRow.reset();
    m_selectedRow.reset();
    m_compareRows.reset();
    m_database->RemoveUser(this);
    m_database.reset();
    m_keys.Clear();
    m_unplaced = 0;
    m_pos = -1;
    m_bof = m_eof = true;
    m_editMode = EditMode::None;
    m_lastModified = 0;
    m_lastModifiedPos = -1;
}

void Recordset::CheckTable()
{
    RequireOpen();
    m_database->CheckTable(m_table);
}

void Recordset::Requery()
{
    RequireOpen();
    // Nothing written on this file and the same filter and sort: the keyset
    // in hand is the one a new query would give (the open step requeries
    // every recordset straight after opening it). Rows added here since
    // only need their places.
    if (m_strFilter == m_keysetFilter && m_strSort == m_keysetSort
        && m_database->WriteMark() == m_keysetChanges) {
        PlaceAddedRows();
        m_editMode = EditMode::None;
        // MoveTo sets only EOF on an empty keyset; BOF is set here so an empty result reads as
        // both.
        MoveTo(0, 1);
        if (m_eof)
            m_bof = true;
        return;
    }
    BuildKeyset();
}

JetSql::BoundCriteria Recordset::SelectedRows(const QString& condition) const
{
    // rows.condition becomes the table name followed by the WHERE clause, ready to follow FROM or
    // DELETE FROM: table T, m_where "X > 1" and condition "rowid = ?" give T then " WHERE (X > 1)
    // AND (rowid = ?)". The filter's values come first, so parameters of the extra condition are
    // bound after them.
    JetSql::BoundCriteria rows = m_strFilter.isEmpty() ? JetSql::BoundCriteria{} : JetSql::TranslateBoundCriteria(m_strFilter);
    rows.condition = BracketName(m_table) + JoinConditions({m_where, rows.condition, condition});
    return rows;
}

void Recordset::BuildKeyset()
{
    const QString order = m_strSort.isEmpty() ? m_orderBy : JetSql::TranslateSort(m_strSort);
    // rowid last keeps rows of equal sort values in one stable order; it
    // runs the way the last sort term does, so an index can serve the order.
    const bool descending = order.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive);
    const QString tieBreak = descending ? QStringLiteral(", rowid DESC") : QStringLiteral(", rowid");
    // No order at all sorts by rowid alone; an order ending in " DESC", such as "Name DESC",
    // becomes "Name DESC, rowid DESC".
    const QString orderBy = order.isEmpty() ? QStringLiteral("rowid") : order + tieBreak;
    JetSql::BoundCriteria rows = SelectedRows();
    std::vector<qint64> keys;
    {
        SqlStatement& query = CachedQuery(QStringLiteral("SELECT rowid FROM %1 ORDER BY %2").arg(rows.condition, orderBy));
        const ResetAfterUse reset(query);
        BindValues(query, rows.values);
        while (query.Step())
            keys.push_back(query.Int64(0));
    }

    // Filter, its values, sort and full ORDER BY are kept so Requery can tell whether the keyset
    // is still current and IsSelected and SortsBefore rebuild the same selection.
    m_keysetFilter = m_strFilter;
    m_keysetValues = std::move(rows.values);
    m_keysetSort = m_strSort;
    m_keysetOrder = orderBy;
    // Both lazy statements embed the old condition or order, so they are prepared again on next
    // use.
    m_selectedRow.reset();
    m_compareRows.reset();
    m_keysetChanges = m_database->WriteMark();
    m_keys.Assign(std::move(keys));
    m_unplaced = 0;
    // Only with no sort are the keys ascending rowids, which lets PlaceOf and FindPosition search
    // by key value.
    m_keysInRowOrder = order.isEmpty();
    m_editMode = EditMode::None;
    m_pos = -1;
    m_bof = m_eof = true;
    MoveTo(0, 1);
    if (m_eof)
        m_bof = true;
}

// The rows added since the keyset was taken wait at its end; each goes to
// the place a new query would give it, or leaves when the query would not
// select it.
void Recordset::PlaceAddedRows()
{
    std::vector<qint64> added;
    // The unplaced keys are the last m_unplaced entries; they are taken off the end, skipping
    // those deleted since, so added holds them newest first.
    for (; m_unplaced > 0; --m_unplaced) {
        const int last = m_keys.Size() - 1;
        if (!m_keys.IsDeleted(last))
            added.push_back(m_keys.Key(last));
        m_keys.RemoveLast();
    }
    // Walking added backwards re-inserts them oldest first, each placed among the keys already
    // placed.
    for (auto key = added.rbegin(); key != added.rend(); ++key)
        if (IsSelected(*key))
            m_keys.Insert(PlaceOf(*key), *key);
}

// A row rolled back since is not selected either.
bool Recordset::IsSelected(qint64 key)
{
    // The statement binds the keyset's filter values first, then the rowid at the parameter number
    // BindValues returns.
    SqlStatement& query = Prepared(m_selectedRow, [this] {
        return QStringLiteral("SELECT 1 FROM %1").arg(SelectedRows(QStringLiteral("rowid = ?")).condition);
    });
    query.BindInt64(BindValues(query, m_keysetValues), key);
    const bool selected = query.Step();
    query.Reset();
    return selected;
}

// The first position whose live row sorts after the key. New rows mostly
// belong at one end: both are tried before the search.
int Recordset::PlaceOf(qint64 key)
{
    int lo = 0;
    int hi = m_keys.Size();
    // In row order deleted entries still hold ascending keys, so a lower-bound search on key
    // values is enough; keys 3, 7, 9 and key 8 give 2.
    if (m_keysInRowOrder) {
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (m_keys.Key(mid) < key)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    }
    // Otherwise comparisons go through the engine and need live rows, so deleted entries are
    // skipped and the first and last live rows are tried before any search.
    int first = 0;
    while (first < hi && m_keys.IsDeleted(first))
        ++first;
    if (first == hi || SortsBefore(key, m_keys.Key(first)))
        return first;
    int last = hi - 1;
    while (m_keys.IsDeleted(last))
        --last;
    // A key that sorts after the last live row goes past every entry, deleted ones included.
    if (!SortsBefore(key, m_keys.Key(last)))
        return hi;
    // The search keeps the rule that the key sorts before the live row at hi and not before any
    // live row below lo; a midpoint on deleted entries probes the next live one, and a probe that
    // reaches hi counts as sorting after the key.
    lo = first + 1;
    hi = last;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        int probe = mid;
        while (probe < hi && m_keys.IsDeleted(probe))
            ++probe;
        if (probe == hi || SortsBefore(key, m_keys.Key(probe)))
            hi = mid;
        else
            lo = probe + 1;
    }
    return lo;
}

// The engine itself orders the two rows, with the keyset's own order.
bool Recordset::SortsBefore(qint64 key, qint64 other)
{
    SqlStatement& query = Prepared(m_compareRows, [this] {
        return QStringLiteral("SELECT rowid FROM %1 WHERE rowid IN (?, ?) ORDER BY %2 LIMIT 1")
            .arg(BracketName(m_table), m_keysetOrder);
    });
    query.BindInt64(1, key);
    query.BindInt64(2, other);
    // With ties broken by rowid the order is total, so the one row returned decides; if the key's
    // row is gone only the other comes back and the answer is false.
    const bool first = query.Step() && query.Int64(0) == key;
    query.Reset();
    return first;
}

void Recordset::KeepKeysetAfterOwnWrite(qint64 changesBefore)
{
    // Only when no other write came between taking the keyset and this write is the mark moved on;
    // otherwise the keyset is stale already and Requery must rebuild it.
    if (changesBefore == m_keysetChanges)
        m_keysetChanges = m_database->WriteMark();
}

SqlStatement& Recordset::Prepared(std::unique_ptr<SqlStatement>& slot, const std::function<QString()>& sql)
{
    // Built from sql() on first use, then kept in the slot for later calls.
    if (!slot)
        slot = std::make_unique<SqlStatement>(m_database->Handle(), sql());
    // A statement that failed last time is reset before it runs again.
    slot->Reset();
    return *slot;
}

bool Recordset::ReadRow(qint64 key)
{
    // Nothing is loaded when no row has the key.
    m_readRow->BindInt64(1, key);
    const bool found = m_readRow->Step();
    if (found)
        for (size_t i = 0; i < m_bindings.size(); ++i)
            m_bindings[i].Load(m_readRow->Value(static_cast<int>(i)));
    // The reset releases the statement's read lock between moves.
    m_readRow->Reset();
    return found;
}

bool Recordset::MoveTo(int start, int step)
{
    m_editMode = EditMode::None;
    const int count = m_keys.Size();
    // Deleted entries are passed over; a start outside the keyset, as -1 or Size(), skips the
    // loop.
    for (int p = start; p >= 0 && p < count; p += step) {
        if (m_keys.IsDeleted(p))
            continue;
        // A row deleted through another recordset reads as nothing.
        if (!ReadRow(m_keys.Key(p))) {
            m_keys.SetDeleted(p, true);
            continue;
        }
        m_pos = p;
        m_bof = m_eof = false;
        return true;
    }
    // Running off one end sets only that end's flag and leaves m_pos just past it, so the opposite
    // move can come back: five keys with no live row after position 4 give m_pos 5 and EOF.
    if (step > 0) {
        m_pos = count;
        m_eof = true;
    } else {
        m_pos = -1;
        m_bof = true;
    }
    return false;
}

void Recordset::MoveFirst()
{
    RequireOpen();
    if (!MoveTo(0, 1)) {
        // An empty keyset reads as both BOF and EOF before the error.
        m_bof = true;
        NoCurrentRecord();
    }
}

void Recordset::MoveLast()
{
    RequireOpen();
    if (!MoveTo(m_keys.Size() - 1, -1)) {
        m_eof = true;
        NoCurrentRecord();
    }
}

void Recordset::MoveNext()
{
    RequireOpen();
    // Moving off the last row only sets EOF; the next MoveNext is the error.
    if (m_eof)
        NoCurrentRecord();
    MoveTo(m_pos + 1, 1);
}

void Recordset::MovePrev()
{
    RequireOpen();
    if (m_bof)
        NoCurrentRecord();
    MoveTo(m_pos - 1, -1);
}

long Recordset::GetRecordCount() const
{
    RequireOpen();
    // Counts live keyset entries, not table rows; rows found missing while moving are no longer
    // counted.
    return m_keys.LiveCount();
}

bool Recordset::Find(FindType type, const QString& criteria)
{
    RequireOpen();
    // A FindFirst/FindNext loop repeats one criterion: translate it once.
    if (criteria != m_findCriteria) {
        m_findCondition = JetSql::TranslateBoundCriteria(criteria);
        m_findCriteria = criteria;
    }
    const int found = FindPosition(type);
    // A match whose row has gone leaves the position as it was and reports no match.
    if (found < 0 || !ReadRow(m_keys.Key(found)))
        return false;
    m_editMode = EditMode::None;
    m_pos = found;
    m_bof = m_eof = false;
    return true;
}

// The matching rows come from the table through its indexes; the keyset
// only decides which of them belong to this recordset and in what order.
int Recordset::FindPosition(FindType type)
{
    const bool forward = type == FindType::First || type == FindType::Next;
    const bool fromCurrent = type == FindType::Next || type == FindType::Prev;
    const int count = m_keys.Size();
    // FindNext past EOF and FindPrev before BOF find nothing; FindNext from BOF and FindPrev from
    // EOF search the whole keyset, since currentBounds is then false.
    if (fromCurrent && ((forward && m_pos >= count) || (!forward && m_pos < 0)))
        return -1;
    const bool currentBounds = fromCurrent && m_pos >= 0 && m_pos < count;
    // A match counts only as a live entry of this keyset; rows outside the filter or deleted here
    // are passed over.
    const auto usable = [&](qint64 key) {
        const int pos = m_keys.Position(key);
        return (pos >= 0 && !m_keys.IsDeleted(pos)) ? pos : -1;
    };

    if (m_keysInRowOrder && forward && currentBounds) {
        // A FindNext walk takes the rest of its matches in one query.
        const qint64 current = m_keys.Key(m_pos);
        const std::vector<qint64>& keys = MatchesAbove(current);
        // The cached list may start below the current key; upper_bound skips the entries at or
        // below it.
        for (auto key = std::upper_bound(keys.begin(), keys.end(), current); key != keys.end(); ++key)
            if (const int pos = usable(*key); pos >= 0)
                return pos;
        return -1;
    }
    if (m_keysInRowOrder) {
        // Keyset order is row order: walk the matches from the current row.
        QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(BracketName(m_table), m_findCondition.condition);
        if (currentBounds)
            sql += forward ? QStringLiteral(" AND rowid > ?") : QStringLiteral(" AND rowid < ?");
        sql += forward ? QStringLiteral(" ORDER BY rowid") : QStringLiteral(" ORDER BY rowid DESC");
        SqlStatement& query = CachedQuery(sql);
        const ResetAfterUse reset(query);
        const int next = BindValues(query, m_findCondition.values);
        if (currentBounds)
            query.BindInt64(next, m_keys.Key(m_pos));
        int found = -1;
        while (found < 0 && query.Step())
            found = usable(query.Int64(0));
        return found;
    }
    int best = -1;
    // With a sort, key order says nothing of position: every match is fetched and the nearest
    // position past the current one wins, or the lowest or highest for First and Last; matches at
    // positions 1, 5 and 7 with FindNext from 3 give 5.
    for (const qint64 key : MatchesAbove(std::numeric_limits<qint64>::min())) {
        const int pos = usable(key);
        if (pos < 0 || (currentBounds && (forward ? pos <= m_pos : pos >= m_pos)))
            continue;
        if (best < 0 || (forward ? pos < best : pos > best))
            best = pos;
    }
    return best;
}

const std::vector<qint64>& Recordset::MatchesAbove(qint64 above)
{
    const qint64 mark = m_database->WriteMark();
    // A list taken above a lower bound holds every match above a higher one, so a list taken above
    // 10 serves a call above 15 until the criteria or the table change.
    if (m_findMatches.writeMark == mark && m_findMatches.criteria == m_findCriteria && above >= m_findMatches.above)
        return m_findMatches.keys;
    // Marked invalid before refilling, so a throw while stepping leaves no half list that looks
    // valid.
    m_findMatches.writeMark = -1;
    m_findMatches.keys.clear();
    SqlStatement& query = CachedQuery(QStringLiteral("SELECT rowid FROM %1 WHERE (%2) AND rowid > ? ORDER BY rowid")
                                          .arg(BracketName(m_table), m_findCondition.condition));
    const ResetAfterUse reset(query);
    query.BindInt64(BindValues(query, m_findCondition.values), above);
    while (query.Step())
        m_findMatches.keys.push_back(query.Int64(0));
    m_findMatches.criteria = m_findCriteria;
    m_findMatches.above = above;
    m_findMatches.writeMark = mark;
    return m_findMatches.keys;
}

SqlStatement& Recordset::CachedQuery(const QString& sql)
{
    // The texts come from the program's own criteria shapes, so there are
    // few; a caller that builds many still keeps only a handful.
    constexpr size_t kMostKept = 16;
    auto kept = m_queries.find(sql);
    if (kept == m_queries.end()) {
        // Past 16 distinct texts the whole cache is dropped, not one entry.
        if (m_queries.size() >= kMostKept)
            m_queries.clear();
        kept = m_queries.emplace(sql, std::make_unique<SqlStatement>(m_database->Handle(), sql)).first;
    }
    kept->second->Reset();
    return *kept->second;
}

std::vector<QVariant> Recordset::StoredValues() const
{
    std::vector<QVariant> values;
    values.reserve(m_bindings.size());
    for (const FieldBinding& binding : m_bindings)
        values.push_back(binding.StoredValue());
    return values;
}

void Recordset::AddNew()
{
    RequireOpen();
    // Update comes back to this position when the recordset was on a row.
    m_posBeforeAdd = m_pos;
    // The current row's values come back after the Update.
    m_editStart = StoredValues();
    // Defaults come in binding order, as Open evaluated them.
    for (size_t i = 0; i < m_bindings.size(); ++i)
        m_bindings[i].Load(m_defaults[i]);
    m_editMode = EditMode::Add;
}

void Recordset::Edit()
{
    RequireCurrentRow();
    m_editStart = StoredValues();
    m_editMode = EditMode::Edit;
}

void Recordset::Update()
{
    RequireOpen();
    if (m_editMode == EditMode::None)
        throw DatabaseException(JetError::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const std::vector<QVariant> values = StoredValues();
    std::vector<size_t> written;
    for (size_t i = 0; i < m_bindings.size(); ++i) {
        // In Add mode every field is written except a key field still at 0, which leaves the rowid
        // to the engine; in Edit mode only fields that differ from their values at Edit are
        // written. Bindings ID and Name, ID the key at 0, give written {1}.
        const bool isKey = static_cast<int>(i) == m_keyIndex;
        if (m_editMode == EditMode::Add ? !(isKey && values[i].toLongLong() == 0) : values[i] != m_editStart[i])
            written.push_back(i);
    }

    if (m_editMode == EditMode::Add) {
        const qint64 changesBefore = m_database->WriteMark();
        // Statements are cached per set of written fields; with none the row takes every column
        // default.
        SqlStatement& insert = Prepared(m_inserts[written], [&] {
            QStringList names, marks;
            for (size_t i : written) {
                names << BracketName(m_bindings[i].name);
                marks << QStringLiteral("?");
            }
            return written.empty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(BracketName(m_table))
                                   : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(BracketName(m_table), names.join(QStringLiteral(", ")),
                                              marks.join(QStringLiteral(", ")));
        });
        for (size_t n = 0; n < written.size(); ++n)
            insert.Bind(static_cast<int>(n) + 1, values[written[n]]);
        insert.Step();
        insert.Reset();
        // The new row's identifier becomes its keyset key, whether the engine chose it or the key
        // field gave it.
        const qint64 key = sqlite3_last_insert_rowid(m_database->Handle());
        m_editMode = EditMode::None;
        AppendKey(key, changesBefore);
        m_lastModified = key;
        // The end of the keyset moves on with the new row.
        m_pos = m_eof ? m_keys.Size() : m_posBeforeAdd;
        // The values held before AddNew come back when a row is current.
        if (HasCurrentRow())
            for (size_t i = 0; i < m_bindings.size(); ++i)
                m_bindings[i].Load(m_editStart[i]);
        return;
    }

    qint64 key = m_keys.Key(m_pos);
    if (!written.empty()) {
        SqlStatement& update = Prepared(m_updates[written], [&] {
            QStringList sets;
            for (size_t i : written)
                sets << BracketName(m_bindings[i].name) + QStringLiteral(" = ?");
            return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(BracketName(m_table), sets.join(QStringLiteral(", ")));
        });
        int n = 0;
        for (size_t i : written)
            update.Bind(++n, values[i]);
        // The rowid is the last parameter, after one per written field.
        update.BindInt64(++n, key);
        update.Step();
        update.Reset();
        if (m_keyIndex >= 0 && std::find(written.begin(), written.end(), size_t(m_keyIndex)) != written.end()) {
            // The key is the row identifier: the keyset follows the row.
            key = values[m_keyIndex].toLongLong();
            m_keys.SetKey(m_pos, key);
            // The changed key may break ascending order, so searches by key value stop.
            m_keysInRowOrder = false;
        }
    }
    m_editMode = EditMode::None;
    m_lastModified = key;
    m_lastModifiedPos = m_pos;
    // Read back so the bindings hold what the table stored.
    ReadRow(key);
}

void Recordset::AppendKey(qint64 key, qint64 changesBefore)
{
    // An explicit key may bring back the identifier of a row deleted here;
    // a counter's new key is above every key held, with no look-up.
    const int known = m_keys.IsAboveAll(key) ? -1 : m_keys.Position(key);
    // Found again: the entry comes back in place as live and is not counted among the unplaced
    // rows.
    if (known >= 0) {
        m_keys.SetDeleted(known, false);
        m_lastModifiedPos = known;
        return;
    }
    // A key not above the last one held leaves the keyset out of row order.
    if (m_keys.Size() > 0 && key <= m_keys.Key(m_keys.Size() - 1))
        m_keysInRowOrder = false;
    m_keys.Insert(m_keys.Size(), key);
    m_lastModifiedPos = m_keys.Size() - 1;
    KeepKeysetAfterOwnWrite(changesBefore);
    // Requery's PlaceAddedRows moves the unplaced entries to their sorted place.
    ++m_unplaced;
}

void Recordset::CancelUpdate()
{
    RequireOpen();
    if (m_editMode == EditMode::None)
        throw DatabaseException(JetError::UpdateWithoutEdit, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    m_editMode = EditMode::None;
    // After AddNew the bindings hold defaults; reading the current row brings its stored values
    // back.
    if (HasCurrentRow())
        ReadRow(m_keys.Key(m_pos));
}

void Recordset::Delete()
{
    RequireCurrentRow();
    m_editMode = EditMode::None;
    const qint64 changesBefore = m_database->WriteMark();
    SqlStatement& remove =
        Prepared(m_deleteRow, [this] { return QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(BracketName(m_table)); });
    remove.BindInt64(1, m_keys.Key(m_pos));
    remove.Step();
    remove.Reset();
    // The entry stays, marked deleted, so positions hold and the current row reports RecordDeleted
    // until a move.
    m_keys.SetDeleted(m_pos, true);
    KeepKeysetAfterOwnWrite(changesBefore);
}

void Recordset::DeleteAll()
{
    RequireOpen();
    m_editMode = EditMode::None;
    const JetSql::BoundCriteria rows = SelectedRows();
    SqlStatement remove(m_database->Handle(), QStringLiteral("DELETE FROM %1").arg(rows.condition));
    BindValues(remove, rows.values);
    remove.Step();
    // Every selected row is gone, so the keyset is taken anew rather than marked entry by entry.
    BuildKeyset();
}

RecordBookmark Recordset::GetBookmark() const
{
    RequireCurrentRow();
    // A bookmark is the row's rowid.
    return m_keys.Key(m_pos);
}

void Recordset::SetBookmark(RecordBookmark bookmark)
{
    RequireOpen();
    // Right after an update or add the last modified position is tried first, sparing the look-up.
    const bool hinted = m_lastModifiedPos >= 0 && m_lastModifiedPos < m_keys.Size()
                        && m_keys.Key(m_lastModifiedPos) == bookmark;
    const int pos = hinted ? m_lastModifiedPos : m_keys.Position(bookmark);
    if (pos < 0 || m_keys.IsDeleted(pos) || !ReadRow(bookmark))
        throw DatabaseException(JetError::InvalidBookmark, QStringLiteral("Not a valid bookmark."));
    m_editMode = EditMode::None;
    m_pos = pos;
    m_bof = m_eof = false;
}

RecordBookmark Recordset::GetLastModifiedBookmark() const
{
    RequireOpen();
    // 0 means no row was added or updated since the recordset was opened.
    if (m_lastModified == 0)
        NoCurrentRecord();
    return m_lastModified;
}

bool Recordset::HasCurrentRow() const
{
    // Unlike RequireCurrentRow this ignores the BOF and EOF flags and never throws.
    return m_database && m_pos >= 0 && m_pos < m_keys.Size() && !m_keys.IsDeleted(m_pos);
}

void Recordset::RequireOpen() const
{
    if (!m_database)
        throw DatabaseException(JetError::NotOpen, QStringLiteral("The recordset is not open."));
}

void Recordset::RequireCurrentRow() const
{
    RequireOpen();
    if (m_bof || m_eof || m_pos < 0 || m_pos >= m_keys.Size())
        NoCurrentRecord();
    if (m_keys.IsDeleted(m_pos))
        throw DatabaseException(JetError::RecordDeleted, QStringLiteral("Record is deleted."));
}
