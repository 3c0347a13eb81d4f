// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/atomicfile.h"

#include "xml/xmldocument.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace vantrel {

namespace {

std::string reason(int error)
{
    return std::strerror(error);
}

[[noreturn]] void failCreate(const std::string& path, int error)
{
    throw FileError("Cannot create file \"" + path + "\". " + reason(error));
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

/// An open descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        close();
        m_fd = fd;
    }
    /// Closes now, returning the error close reports (0 when none).
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

bool writeAllAt(int fd, std::string_view bytes, int& error, std::size_t offset = 0)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (n == 0) {
            error = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// Puts `bytes` into the open file itself, for when another name shares it or the folder takes
/// no new files. Not atomic; if the write fails, the old content is put back when it could be
/// read beforehand.
int writeInPlace(int fd, const std::string& target, std::string_view bytes)
{
    std::string old;
    bool haveOld = false;
    try {
        old = readWholeFile(target, XmlDocument::MaxFileSize);
        haveOld = true;
    } catch (const FileError&) {
        // Writable but not readable: nothing to put back if the write fails.
    }
    // Overwriting before truncating keeps the old blocks allocated, so putting the old content
    // back needs no space the file did not already have.
    int error = 0;
    if (writeAllAt(fd, bytes, error) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
        ::fsync(fd) == 0)
        return 0;
    if (error == 0)
        error = errno;
    if (haveOld) {
        int ignored = 0;
        if (writeAllAt(fd, old, ignored))
            (void)!::ftruncate(fd, static_cast<off_t>(old.size()));
        ::fsync(fd);
    }
    return error;
}

bool folderRefusesNewFiles(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

/// Temporary files of these writes are named by this prefix, six random characters and this
/// suffix: a name no one gives a file of their own, so that cleaning a folder takes only ours.
constexpr const char TempPrefix[] = ".vantrel-";
constexpr const char TempSuffix[] = ".partial";
constexpr std::size_t TempNameLength = sizeof TempPrefix - 1 + 6 + sizeof TempSuffix - 1;

/// Names given before the suffix was added: only in a folder the program alone writes to could
/// such a name not be someone's own file.
constexpr std::size_t EarlierTempNameLength = sizeof TempPrefix - 1 + 6;

bool isTemporaryName(const std::string& name, bool earlierNames)
{
    const bool current =
        name.size() == TempNameLength &&
        name.compare(name.size() - (sizeof TempSuffix - 1), std::string::npos, TempSuffix) == 0;
    const bool earlier = earlierNames && name.size() == EarlierTempNameLength;
    if ((!current && !earlier) || name.compare(0, sizeof TempPrefix - 1, TempPrefix) != 0)
        return false;
    // The characters mkstemp chooses from.
    return std::all_of(name.begin() + sizeof TempPrefix - 1,
                       name.begin() + sizeof TempPrefix - 1 + 6,
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}
/// A temporary file younger than this may belong to a write that has not locked it yet.
constexpr std::time_t LeftoverAge = 60;

/// Runs a producer into a string; what it throws, other than a file error, names the file.
void produceInto(const ByteProducer& produce, std::string& bytes, const std::string& path)
{
    try {
        produce([&](std::string_view chunk) { bytes.append(chunk); });
    } catch (const FileError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw FileError("Cannot create file \"" + path + "\". " + e.what());
    }
}

} // namespace

void writeFileAtomically(const std::string& path, std::string_view bytes)
{
    writeFileAtomically(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

void writeFileAtomically(const std::string& path, const ByteProducer& produce)
{
    if (path.empty())
        failCreate(path, ENOENT);
    // A project reached through a symbolic link is replaced where it lives; renaming over the
    // link itself would leave the real file behind, unchanged.
    std::string target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        failCreate(path, errno);

    // A file that is there is saved only if it could be written directly: the rename below
    // must not get round its permissions. The descriptor also serves the writes in place.
    Fd direct;
    mode_t mode = 0666;
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            failCreate(path, EISDIR);
        // Renaming over a pipe or a device would put a plain file in its place.
        if (!S_ISREG(existing.st_mode))
            throw FileError("Cannot create file \"" + path + "\". It is not a regular file.");
        direct.reset(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
        if (direct.get() < 0)
            failCreate(path, errno);
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    // What goes in place is made whole first: the old content is overwritten only once all of
    // the new one is there.
    const auto inPlace = [&] {
        std::string bytes;
        produceInto(produce, bytes, path);
        int error = writeInPlace(direct.get(), target, bytes);
        if (error == 0)
            error = direct.close();
        if (error != 0)
            failCreate(path, error);
    };
    // Replacing one name of a hard-linked file would part it from the others.
    if (exists && existing.st_nlink > 1)
        return inPlace();

    // A short fixed name, so a file whose name is already as long as allowed can be saved.
    const std::string folder = folderOf(target);
    std::string pattern = (folder == "/" ? "" : folder) + "/" + TempPrefix + "XXXXXX" + TempSuffix;
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int tempFd = ::mkostemps(temp.data(), sizeof TempSuffix - 1, O_CLOEXEC);
    if (tempFd < 0) {
        const int error = errno;
        // A shared folder may take no new files while its files stay writable.
        if (exists && folderRefusesNewFiles(error))
            return inPlace();
        failCreate(path, error);
    }
    Fd fd(tempFd);
    const std::string tempPath(temp.data());
    // Held until the file has its final name: a file no process holds is left over from a
    // write that was killed, and goes when someone next cleans the folder.
    ::flock(fd.get(), LOCK_EX);

    int error = 0;
    bool ok = true;
    // The bytes go to the file as they are made, so a large export never has to be held whole.
    std::size_t written = 0;
    bool sinkFailed = false;
    try {
        produce([&](std::string_view chunk) {
            if (!writeAllAt(fd.get(), chunk, error, written)) {
                sinkFailed = true;
                throw std::system_error(error, std::generic_category());
            }
            written += chunk.size();
        });
    } catch (...) {
        if (!sinkFailed) {
            // The making failed: no file, the old one as it was, the cause to the caller.
            fd.close();
            ::unlink(tempPath.c_str());
            throw;
        }
        ok = false;
    }
    // Owner first: changing it may clear set-id bits the mode then restores. Only a privileged
    // process may hand the file to someone else; otherwise it stays with whoever saves it.
    if (ok && exists && ::fchown(fd.get(), existing.st_uid, existing.st_gid) != 0 &&
        errno != EPERM) {
        error = errno;
        ok = false;
    }
    if (ok && ::fchmod(fd.get(), mode) != 0) {
        error = errno;
        ok = false;
    }
    if (ok && ::fsync(fd.get()) != 0) {
        error = errno;
        ok = false;
    }
    bool renameRefused = false;
    if (ok && ::rename(tempPath.c_str(), target.c_str()) != 0) {
        error = errno;
        ok = false;
        renameRefused = error == EACCES || error == EPERM;
    }
    // The bytes are on disk (fsync) before the rename; what close reports then is too late to
    // matter for them, and the lock goes with it.
    fd.close();
    if (!ok) {
        ::unlink(tempPath.c_str());
        // A folder with the sticky bit lets only a file's owner replace it, though others may
        // be allowed to write it.
        if (exists && renameRefused)
            return inPlace();
        failCreate(path, error);
    }
    // The rename is durable only once the folder itself is on disk.
    const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

int removeLeftoverTemporaryFiles(const std::string& folder, bool programsOwnFolder)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name, programsOwnFolder))
            continue;
        const std::string path = (folder.empty() ? "." : folder) + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            now - info.st_mtime < LeftoverAge)
            continue;
        const Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // A write under way holds its file; one whose process was killed holds nothing.
        if (fd.get() >= 0 && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

std::string readWholeFile(const std::string& path, std::size_t maxSize)
{
    const auto failOpen = [&](const std::string& why) -> FileError {
        return FileError("Cannot open file \"" + path + "\". " + why);
    };
    // Without O_NONBLOCK, opening a named pipe would wait for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw failOpen(reason(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int e = errno;
        ::close(fd);
        throw failOpen(reason(e));
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw failOpen(reason(EISDIR));
    }
    // A pipe or a device has no end to read to, or none worth waiting for.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw failOpen("It is not a regular file.");
    }
    if (static_cast<std::size_t>(info.st_size) > maxSize) {
        ::close(fd);
        throw failOpen("The file is larger than " + std::to_string(maxSize >> 20) + " MiB.");
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(info.st_size));
    char buf[65536];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            throw failOpen(reason(e));
        }
        if (n == 0)
            break;
        if (data.size() + static_cast<std::size_t>(n) > maxSize) {
            ::close(fd);
            throw failOpen("The file is larger than " + std::to_string(maxSize >> 20) + " MiB.");
        }
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

} // namespace vantrel
