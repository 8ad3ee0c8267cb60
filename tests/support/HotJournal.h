#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// The page size of every database the tests make.
constexpr qint64 kJournalPageSize = 4096;

// A journal as a write cut short leaves it, which SQLite takes back into
// the file as it opens it: a valid header, then each page as the sound file
// holds it.
inline QByteArray HotJournal(const QByteArray& sound, const std::vector<qint64>& pages)
{
    const auto put32 = [](QByteArray& bytes, quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(static_cast<char>((value >> shift) & 0xFF));
    };
    QByteArray journal = QByteArray::fromHex("d9d505f920a163d7");
    put32(journal, static_cast<quint32>(pages.size()));
    put32(journal, 0); // the checksum's start
    put32(journal, static_cast<quint32>(sound.size() / kJournalPageSize));
    put32(journal, 512); // the sector size
    put32(journal, kJournalPageSize);
    journal.append(QByteArray(512 - journal.size(), '\0'));
    for (const qint64 page : pages) {
        const QByteArray data = sound.mid((page - 1) * kJournalPageSize, kJournalPageSize);
        quint32 checksum = 0;
        for (qint64 at = kJournalPageSize - 200; at > 0; at -= 200)
            checksum += static_cast<std::uint8_t>(data.at(at));
        put32(journal, static_cast<quint32>(page));
        journal.append(data);
        put32(journal, checksum);
    }
    return journal;
}
