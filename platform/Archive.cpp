/*
 * Writes and reads little-endian bytes, words, double words and Latin-1 strings with escaped
 * length prefixes. It also reads files, reporting failed reads of files that exist to
 * ReadFailureWatch. Once any read on a reader fails, m_ok stays false and every later read fails
 * too, so a caller can chain reads and check once.
 */
#include "platform/Archive.h"

#include "platform/ReadFailureWatch.h"

#include <QFile>
#include <QFileInfo>

namespace {
// String length prefix: one byte below 255; otherwise 0xFF then a 16-bit length; and when that
// word is 0xFFFF, a 32-bit length follows.
constexpr std::uint8_t kByteLengthEscape = 0xFF;
constexpr std::uint16_t kWordLengthEscape = 0xFFFF;
// Lengths from this value up take the long form.
constexpr qsizetype kLongestWordLength = 0xFFFE;
} // namespace

void ArchiveWriter::WriteByte(std::uint8_t value)
{
    m_bytes.append(static_cast<char>(value));
}

void ArchiveWriter::WriteWord(std::uint16_t value)
{
    // Low byte first.
    WriteByte(value & 0xFF);
    WriteByte(value >> 8);
}

void ArchiveWriter::WriteDWord(std::uint32_t value)
{
    WriteWord(value & 0xFFFF);
    WriteWord(value >> 16);
}

void ArchiveWriter::WriteBytes(const QByteArray& bytes)
{
    m_bytes.append(bytes);
}

void ArchiveWriter::WriteString(const QString& text)
{
    // Characters outside Latin-1 are not kept.
    const QByteArray bytes = text.toLatin1();
    const qsizetype length = bytes.size();
    // For example, 10 bytes writes 0A; 300 bytes writes FF 2C 01; 70000 bytes writes FF FF FF then
    // the length in four bytes.
    if (length < kByteLengthEscape) {
        WriteByte(static_cast<std::uint8_t>(length));
    } else if (length < kLongestWordLength) {
        WriteByte(kByteLengthEscape);
        WriteWord(static_cast<std::uint16_t>(length));
    } else {
        WriteByte(kByteLengthEscape);
        WriteWord(kWordLengthEscape);
        WriteDWord(static_cast<std::uint32_t>(length));
    }
    WriteBytes(bytes);
}

ArchiveReader::ArchiveReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

bool ArchiveReader::Take(qsizetype count, const char*& at)
{
    // Comparing against the bytes left avoids overflowing m_pos plus count. Any failure makes this
    // and every later call fail.
    if (!m_ok || count < 0 || count > m_bytes.size() - m_pos) {
        m_ok = false;
        return false;
    }
    at = m_bytes.constData() + m_pos;
    m_pos += count;
    return true;
}

bool ArchiveReader::ReadByte(std::uint8_t& value)
{
    const char* at = nullptr;
    if (!Take(1, at))
        return false;
    value = static_cast<std::uint8_t>(at[0]);
    return true;
}

bool ArchiveReader::ReadWord(std::uint16_t& value)
{
    const char* at = nullptr;
    if (!Take(2, at))
        return false;
    value = static_cast<std::uint16_t>(static_cast<std::uint8_t>(at[0]) | static_cast<std::uint8_t>(at[1]) << 8);
    return true;
}

bool ArchiveReader::ReadDWord(std::uint32_t& value)
{
    const char* at = nullptr;
    if (!Take(4, at))
        return false;
    value = 0;
    // Bytes are folded from the highest down, so 01 02 03 04 reads as 0x04030201.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(at[i]);
    return true;
}

bool ArchiveReader::ReadBytes(qsizetype count, QByteArray& bytes)
{
    const char* at = nullptr;
    if (!Take(count, at))
        return false;
    bytes = QByteArray(at, count);
    return true;
}

// Reverses WriteString's prefix; on failure text is left untouched.
bool ArchiveReader::ReadString(QString& text)
{
    std::uint8_t shortLength = 0;
    if (!ReadByte(shortLength))
        return false;
    qsizetype length = shortLength;
    if (shortLength == kByteLengthEscape) {
        std::uint16_t wordLength = 0;
        if (!ReadWord(wordLength))
            return false;
        length = wordLength;
        if (wordLength == kWordLengthEscape) {
            std::uint32_t longLength = 0;
            if (!ReadDWord(longLength))
                return false;
            length = static_cast<qsizetype>(longLength);
        }
    }
    QByteArray bytes;
    if (!ReadBytes(length, bytes))
        return false;
    text = QString::fromLatin1(bytes);
    return true;
}

// A missing file returns false without being noted.
bool OpenForReading(QFile& file)
{
    if (file.open(QIODevice::ReadOnly))
        return true;
    // A missing file is no failed read.
    if (QFileInfo::exists(file.fileName()))
        ReadFailureWatch::NoteFailedRead(file.fileName());
    return false;
}

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!OpenForReading(file))
        return std::nullopt;
    // readAll stops at a failed read and gives what came before it as if
    // it were all.
    QByteArray bytes = file.readAll();
    // Only a file with a known size can be checked for a short read.
    if (file.error() != QFileDevice::NoError || (!file.isSequential() && bytes.size() < file.size())) {
        ReadFailureWatch::NoteFailedRead(path);
        return std::nullopt;
    }
    return bytes;
}

bool OpensForReading(const QString& path)
{
    QFile file(path);
    return OpenForReading(file);
}

// A missing file gives an empty array, while an existing file that cannot be read gives nullopt.
std::optional<QByteArray> ReadWholeFileOrEmpty(const QString& path)
{
    if (std::optional<QByteArray> bytes = ReadWholeFile(path))
        return bytes;
    if (QFileInfo::exists(path))
        return std::nullopt;
    return QByteArray();
}
