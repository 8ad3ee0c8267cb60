// Preloaded into a test's child process: counts the writes, syncs and renames
// it makes on files below a folder, and makes one of them fail, as a failing
// or full disk would; or counts its opens for reading, or its reads, and
// makes one of those fail, as a failing disk, a changed permission or a lost
// network share would.
//
//   WARDIX_FAULT_KIND   "write" (default): writes, syncs and renames count;
//                       "open": opens of files for reading (read-only or
//                       read-write, folders not) count; "read": reads count
//   WARDIX_FAULT_ROOT   only calls on paths below this folder count
//   WARDIX_FAULT_SPARE  one path below it whose calls never count (the task log)
//   WARDIX_FAULT_MATCH  if set, only calls on paths holding this text count
//   WARDIX_FAULT_AT     the call that fails, from 1; 0 or unset: none fails
//   WARDIX_FAULT_ERRNO  "EIO" (default) or "ENOSPC"; for reads also "SHORT":
//                       the read comes back with the first half of what it
//                       would have got, and the read that asks for the rest
//                       finds the end of the file, as a read cut short by a
//                       failing disk or a lost share does; no error is reported
//   WARDIX_FAULT_KILL   if set, the process is killed at that call instead,
//                       before it is made: a kill -9 or a power cut there
//   WARDIX_FAULT_COUNT  at exit, the number of calls counted is written here
//   WARDIX_FAULT_LOG    the failed call's kind and path are written here
//   WARDIX_FAULT_TRACE  every counted call's number, kind and path are added here
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <limits.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

enum FaultKind { kWrites, kOpens, kReads };

static atomic_long g_calls;
static enum FaultKind g_kind = kWrites;
static long g_failAt;
static int g_errno = EIO;
static int g_kill;
static int g_short;
// The descriptor whose read was cut short, and where its rest begins (-1:
// the descriptor's next read, whatever its offset).
static int g_cutFd = -1;
static off64_t g_cutOffset = -1;
static char g_root[PATH_MAX];
static char g_spare[PATH_MAX];
static char g_match[PATH_MAX];
static int g_ready;

__attribute__((constructor)) static void FaultSetUp(void)
{
    const char* root = getenv("WARDIX_FAULT_ROOT");
    const char* at = getenv("WARDIX_FAULT_AT");
    const char* code = getenv("WARDIX_FAULT_ERRNO");
    const char* spare = getenv("WARDIX_FAULT_SPARE");
    const char* match = getenv("WARDIX_FAULT_MATCH");
    if (!root || !realpath(root, g_root))
        return;
    if (spare)
        snprintf(g_spare, sizeof g_spare, "%s", spare);
    if (match)
        snprintf(g_match, sizeof g_match, "%s", match);
    g_failAt = at ? atol(at) : 0;
    if (code && strcmp(code, "ENOSPC") == 0)
        g_errno = ENOSPC;
    g_short = code && strcmp(code, "SHORT") == 0;
    g_kill = getenv("WARDIX_FAULT_KILL") != NULL;
    const char* kind = getenv("WARDIX_FAULT_KIND");
    if (kind && strcmp(kind, "open") == 0)
        g_kind = kOpens;
    else if (kind && strcmp(kind, "read") == 0)
        g_kind = kReads;
    g_ready = 1;
}

__attribute__((destructor)) static void FaultTearDown(void)
{
    const char* countFile = getenv("WARDIX_FAULT_COUNT");
    if (!g_ready || !countFile)
        return;
    FILE* out = fopen(countFile, "w");
    if (out) {
        fprintf(out, "%ld\n", atomic_load(&g_calls));
        fclose(out);
    }
}

static int IsBelowRoot(const char* path)
{
    const size_t length = strlen(g_root);
    if (g_spare[0] && strcmp(path, g_spare) == 0)
        return 0;
    if (g_match[0] && !strstr(path, g_match))
        return 0;
    return strncmp(path, g_root, length) == 0 && (path[length] == '/' || path[length] == '\0');
}

static int PathCounts(const char* path)
{
    if (!g_ready || !path)
        return 0;
    char absolute[PATH_MAX];
    if (path[0] != '/') {
        if (!getcwd(absolute, sizeof absolute))
            return 0;
        strncat(absolute, "/", sizeof absolute - strlen(absolute) - 1);
        strncat(absolute, path, sizeof absolute - strlen(absolute) - 1);
        path = absolute;
    }
    return IsBelowRoot(path);
}

static int FdCounts(int fd, char* path, size_t size)
{
    if (!g_ready || fd < 0)
        return 0;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, size - 1);
    if (length <= 0)
        return 0;
    path[length] = '\0';
    return IsBelowRoot(path);
}

// True when this counted call is the one to fail; errno is then set.
static int FailsNow(const char* kind, const char* path)
{
    const long call = atomic_fetch_add(&g_calls, 1) + 1;
    const char* traceFile = getenv("WARDIX_FAULT_TRACE");
    FILE* trace = traceFile ? fopen(traceFile, "a") : NULL;
    if (trace) {
        fprintf(trace, "%ld %s %s\n", call, kind, path);
        fclose(trace);
    }
    if (call != g_failAt)
        return 0;
    const char* logFile = getenv("WARDIX_FAULT_LOG");
    FILE* log = logFile ? fopen(logFile, "w") : NULL;
    if (log) {
        fprintf(log, "%ld %s %s\n", call, kind, path);
        fclose(log);
    }
    if (g_kill)
        raise(SIGKILL);
    errno = g_errno;
    return 1;
}

// Looked up once: reads are many.
#define REAL(name)                                                                                                    \
    ({                                                                                                                \
        static __typeof__(&name) real_;                                                                               \
        if (!real_)                                                                                                   \
            real_ = (__typeof__(&name))dlsym(RTLD_NEXT, #name);                                                       \
        real_;                                                                                                        \
    })

// The call counts only when the walk is over its kind of call; the kind is
// checked first, so the calls of another kind cost nothing more.
#define FD_CALL(callKind, kind, fd, failed, call)                                                                     \
    do {                                                                                                              \
        char path_[PATH_MAX];                                                                                         \
        if (g_kind == callKind && FdCounts(fd, path_, sizeof path_) && FailsNow(kind, path_))                       \
            return failed;                                                                                            \
        return call;                                                                                                  \
    } while (0)

ssize_t write(int fd, const void* buffer, size_t count)
{
    FD_CALL(kWrites, "write", fd, -1, REAL(write)(fd, buffer, count));
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    FD_CALL(kWrites, "write", fd, -1, REAL(pwrite)(fd, buffer, count, offset));
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset)
{
    FD_CALL(kWrites, "write", fd, -1, REAL(pwrite64)(fd, buffer, count, offset));
}

ssize_t writev(int fd, const struct iovec* vectors, int count)
{
    FD_CALL(kWrites, "write", fd, -1, REAL(writev)(fd, vectors, count));
}

ssize_t sendfile(int out, int in, off_t* offset, size_t count)
{
    FD_CALL(kWrites, "write", out, -1, REAL(sendfile)(out, in, offset, count));
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t count)
{
    FD_CALL(kWrites, "write", out, -1, REAL(sendfile64)(out, in, offset, count));
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t count, unsigned flags)
{
    FD_CALL(kWrites, "write", out, -1, REAL(copy_file_range)(in, inOffset, out, outOffset, count, flags));
}

int fsync(int fd)
{
    FD_CALL(kWrites, "fsync", fd, -1, REAL(fsync)(fd));
}

int fdatasync(int fd)
{
    FD_CALL(kWrites, "fdatasync", fd, -1, REAL(fdatasync)(fd));
}

int syncfs(int fd)
{
    FD_CALL(kWrites, "syncfs", fd, -1, REAL(syncfs)(fd));
}

int rename(const char* from, const char* to)
{
    if (g_kind == kWrites && PathCounts(to) && FailsNow("rename", to))
        return -1;
    return REAL(rename)(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    if (g_kind == kWrites && toDir == AT_FDCWD && PathCounts(to) && FailsNow("rename", to))
        return -1;
    return REAL(renameat)(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    if (g_kind == kWrites && toDir == AT_FDCWD && PathCounts(to) && FailsNow("rename", to))
        return -1;
    return REAL(renameat2)(fromDir, from, toDir, to, flags);
}

// The read that asks for the rest of one cut short finds the end of the file.
static int ReadsTheCutRest(int fd, off64_t offset)
{
    if (fd != g_cutFd || (g_cutOffset >= 0 && offset != g_cutOffset))
        return 0;
    g_cutFd = -1;
    return 1;
}

// Half of what a read at offset (-1: the descriptor's own) asking for count
// bytes would get: a read that asks for more than the file holds is cut in
// what it would read, not in what it asked for.
static size_t CutCount(int fd, off64_t offset, size_t count)
{
    struct stat status;
    const off64_t at = offset >= 0 ? offset : lseek64(fd, 0, SEEK_CUR);
    if (at >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size - at < (off64_t)count)
        count = status.st_size > at ? (size_t)(status.st_size - at) : 0;
    return count / 2;
}

// A read that fails; with SHORT, one made as cut, which reads the first
// half of what it would get and leaves the rest for a read that finds the
// end of the file.
#define READ_CALL(fd, offset, call, cut)                                                                              \
    do {                                                                                                              \
        char path_[PATH_MAX];                                                                                         \
        if (g_kind != kReads)                                                                                         \
            return call;                                                                                              \
        if (ReadsTheCutRest(fd, offset))                                                                              \
            return 0;                                                                                                 \
        if (!FdCounts(fd, path_, sizeof path_) || !FailsNow("read", path_))                                           \
            return call;                                                                                              \
        if (!g_short)                                                                                                 \
            return -1;                                                                                                \
        const ssize_t got_ = cut;                                                                                     \
        if (got_ > 0) {                                                                                               \
            g_cutFd = fd;                                                                                             \
            g_cutOffset = offset < 0 ? -1 : offset + got_;                                                            \
        }                                                                                                             \
        return got_;                                                                                                  \
    } while (0)

ssize_t read(int fd, void* buffer, size_t count)
{
    READ_CALL(fd, -1, REAL(read)(fd, buffer, count), REAL(read)(fd, buffer, CutCount(fd, -1, count)));
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    READ_CALL(fd, offset, REAL(pread)(fd, buffer, count, offset),
              REAL(pread)(fd, buffer, CutCount(fd, offset, count), offset));
}

ssize_t pread64(int fd, void* buffer, size_t count, off64_t offset)
{
    READ_CALL(fd, offset, REAL(pread64)(fd, buffer, count, offset),
              REAL(pread64)(fd, buffer, CutCount(fd, offset, count), offset));
}

// Cut, only half of the first vector is read.
ssize_t readv(int fd, const struct iovec* vectors, int count)
{
    READ_CALL(fd, -1, REAL(readv)(fd, vectors, count),
              count > 0 ? REAL(read)(fd, vectors[0].iov_base, vectors[0].iov_len / 2) : 0);
}

// A path relative to a folder other than the current one is taken from that
// folder's descriptor.
static int OpenCounts(int dir, const char* path, int flags)
{
    if (g_kind != kOpens || !g_ready || !path || (flags & O_ACCMODE) == O_WRONLY || (flags & O_DIRECTORY))
        return 0;
    if (path[0] == '/' || dir == AT_FDCWD)
        return PathCounts(path) && FailsNow("open", path);
    char folder[PATH_MAX];
    if (!FdCounts(dir, folder, sizeof folder))
        return 0;
    char absolute[2 * PATH_MAX];
    snprintf(absolute, sizeof absolute, "%s/%s", folder, path);
    return FailsNow("open", absolute);
}

static mode_t ModeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

#define OPEN_CALL(name, dir, path, flags, ...)                                                                        \
    do {                                                                                                              \
        va_list arguments;                                                                                            \
        va_start(arguments, flags);                                                                                   \
        const mode_t mode = ModeOf(flags, arguments);                                                                 \
        va_end(arguments);                                                                                            \
        if (OpenCounts(dir, path, flags))                                                                             \
            return -1;                                                                                                \
        return REAL(name)(__VA_ARGS__, mode);                                                                         \
    } while (0)

int open(const char* path, int flags, ...)
{
    OPEN_CALL(open, AT_FDCWD, path, flags, path, flags);
}

int open64(const char* path, int flags, ...)
{
    OPEN_CALL(open64, AT_FDCWD, path, flags, path, flags);
}

int openat(int dir, const char* path, int flags, ...)
{
    OPEN_CALL(openat, dir, path, flags, dir, path, flags);
}

int openat64(int dir, const char* path, int flags, ...)
{
    OPEN_CALL(openat64, dir, path, flags, dir, path, flags);
}
