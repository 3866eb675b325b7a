// ZIP archives for the archive tests, assembled here byte by byte for the tricks no archiver
// writes (names with "..", a drive letter or backslashes, links and devices in the external
// attributes, names in DOS 866 without the UTF-8 flag, sizes that lie, a gigabyte of zeros),
// and written by libarchive for what a real archiver does write (links, ten thousand entries).
// Also reads back the headers of an archive, to see what another program's reader would see.
#pragma once

#include "littleendian.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <memory>

namespace handzip {

using littleendian::get16;
using littleendian::get32;
using littleendian::put16;
using littleendian::put32;

constexpr quint16 utf8Flag = 0x0800;
constexpr quint16 encryptedFlag = 0x0001;

struct Entry
{
    QByteArray name;           // the bytes as stored
    QByteArray data;           // unpacked content (ignored when `deflated` is given)
    quint16 flags = utf8Flag;  // general purpose bits
    quint32 unixMode = 0;      // st_mode in the external attributes (made on Unix) when not 0
    bool deflate = false;      // method 8 instead of stored
    QByteArray deflated;       // a deflate stream made beforehand (with `size` and `crc` below)
    qint64 size = -1;          // unpacked size claimed in the headers; -1: the data's own
    quint32 crc = 0;           // with `deflated`: the CRC of what it unpacks to
};

inline QByteArray deflateRaw(const QByteArray &data)
{
    z_stream z = {};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

// A deflate stream of `megabytes` MiB of zeros, cheap however large: after a full flush the
// compressor starts afresh at a byte boundary, so one compressed megabyte can be repeated.
inline QByteArray deflatedZeros(int megabytes, quint32 *crc)
{
    const QByteArray mib(1 << 20, '\0');
    z_stream z = {};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    auto run = [&](int flush, const QByteArray &in) {
        QByteArray out(64 * 1024, '\0');
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        z.avail_in = uInt(in.size());
        z.next_out = reinterpret_cast<Bytef *>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        out.truncate(out.size() - qsizetype(z.avail_out));
        return out;
    };
    const QByteArray first = run(Z_FULL_FLUSH, mib);
    const QByteArray again = run(Z_FULL_FLUSH, mib);
    QByteArray stream = first;
    for (int i = 1; i < megabytes; ++i)
        stream += again;
    stream += run(Z_FINISH, QByteArray());
    deflateEnd(&z);
    uLong c = crc32(0, nullptr, 0);
    for (int i = 0; i < megabytes; ++i)
        c = crc32(c, reinterpret_cast<const Bytef *>(mib.constData()), uInt(mib.size()));
    *crc = quint32(c);
    return stream;
}

// The archive, with `declaredEntries` in the end record when not -1 (a count that lies).
inline QByteArray zip(const QList<Entry> &entries, int declaredEntries = -1)
{
    QByteArray out, directory;
    for (const Entry &e : entries) {
        const bool deflated = e.deflate || !e.deflated.isEmpty();
        const QByteArray body = !e.deflated.isEmpty() ? e.deflated : e.deflate ? deflateRaw(e.data) : e.data;
        const quint32 crc = !e.deflated.isEmpty() ? e.crc : quint32(crc32(0, reinterpret_cast<const Bytef *>(e.data.constData()), uInt(e.data.size())));
        const quint32 size = quint32(e.size >= 0 ? e.size : e.data.size());
        const quint32 offset = quint32(out.size());
        const quint16 method = deflated ? 8 : 0;
        out += QByteArray("PK\x03\x04", 4);
        put16(out, 20);
        put16(out, e.flags);
        put16(out, method);
        put16(out, 0);      // time
        put16(out, 0x5821); // date: 2024-01-01
        put32(out, crc);
        put32(out, quint32(body.size()));
        put32(out, size);
        put16(out, quint16(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += body;

        directory += QByteArray("PK\x01\x02", 4);
        put16(directory, e.unixMode ? (3 << 8 | 20) : 20);
        put16(directory, 20);
        put16(directory, e.flags);
        put16(directory, method);
        put16(directory, 0);
        put16(directory, 0x5821);
        put32(directory, crc);
        put32(directory, quint32(body.size()));
        put32(directory, size);
        put16(directory, quint16(e.name.size()));
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        put32(directory, e.unixMode << 16 | (e.name.endsWith('/') ? 0x10 : 0));
        put32(directory, offset);
        directory += e.name;
    }
    const quint32 start = quint32(out.size());
    out += directory;
    const quint16 count = quint16(declaredEntries >= 0 ? declaredEntries : std::min<qsizetype>(entries.size(), 0xFFFF));
    out += QByteArray("PK\x05\x06", 4);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, quint32(directory.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}

inline Entry file(const QByteArray &name, const QByteArray &data = "x")
{
    Entry e;
    e.name = name;
    e.data = data;
    return e;
}

// A lesson's first task, the least an archive needs to be one.
inline Entry firstTask(const QByteArray &folder = {})
{
    return file(folder + "1.txt", "\xEA\xEE\xF8\xEA\xE0\r\n");
}

// An archive as libarchive writes one: (name, type, content or link target) each.
struct Written
{
    QString name;
    int type = AE_IFREG;
    QByteArray data;
};

inline QByteArray libarchiveZip(const QList<Written> &entries)
{
    QByteArray out;
    std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), &archive_write_free);
    archive_write_set_format_zip(a.get());
    archive_write_set_bytes_per_block(a.get(), 0);
    archive_write_open2(
        a.get(), &out, nullptr,
        [](archive *, void *o, const void *d, size_t n) -> la_ssize_t {
            static_cast<QByteArray *>(o)->append(static_cast<const char *>(d), qsizetype(n));
            return la_ssize_t(n);
        },
        nullptr, nullptr);
    for (const Written &w : entries) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> e(archive_entry_new(), &archive_entry_free);
        archive_entry_set_pathname(e.get(), w.name.toLatin1().constData());
        archive_entry_set_filetype(e.get(), unsigned(w.type));
        archive_entry_set_perm(e.get(), 0644);
        if (w.type == AE_IFLNK) {
            archive_entry_set_symlink(e.get(), w.data.constData());
            archive_entry_set_size(e.get(), 0);
        } else {
            archive_entry_set_size(e.get(), w.data.size());
        }
        archive_write_header(a.get(), e.get());
        if (w.type == AE_IFREG && !w.data.isEmpty())
            archive_write_data(a.get(), w.data.constData(), size_t(w.data.size()));
    }
    archive_write_close(a.get());
    return out;
}

// The entries of an archive as its central directory lists them (an archive without a comment):
// name bytes, the flags there and in the entry's local header, and the method.
struct Seen
{
    QByteArray name;
    quint16 flags;
    quint16 localFlags;
    quint16 method;
};

inline QList<Seen> entriesOf(const QByteArray &zip)
{
    QList<Seen> seen;
    const qsizetype end = zip.size() - 22;
    if (end < 0 || zip.mid(end, 4) != QByteArray("PK\x05\x06", 4))
        return seen;
    for (qsizetype at = get32(zip, end + 16); at + 46 <= end && zip.mid(at, 4) == QByteArray("PK\x01\x02", 4);) {
        const quint16 nameLength = get16(zip, at + 28);
        const quint32 local = get32(zip, at + 42);
        seen.append({zip.mid(at + 46, nameLength), get16(zip, at + 8), get16(zip, local + 6), get16(zip, at + 10)});
        at += 46 + nameLength + get16(zip, at + 30) + get16(zip, at + 32);
    }
    return seen;
}

} // namespace handzip
