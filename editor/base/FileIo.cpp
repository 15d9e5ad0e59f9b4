#include "editor/base/FileIo.h"

#include "editor/base/SystemError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace bilvor {

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error) {
    // A folder opens like a file on Linux and then reads as nothing.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = SystemErrorText(EISDIR);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = SystemErrorText(errno);
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = SystemErrorText(errno);
        return std::nullopt;
    }
    return buffer.str();
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.emplace_back(text.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    std::string out;
    out.reserve(size);
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string AbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

std::string ReplaceExtension(const std::string& path, const std::string& ext) {
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

TFileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                const std::string& backupPath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string folder = FolderOf(path);
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec)
            return {SystemErrorText(ec.value())};
    }
    std::string tempPath = (folder.empty() ? std::string(".") : folder) + "/." + FileNameOf(path) + ".XXXXXX";
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0)
        return {SystemErrorText(errno)};
    const auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return TFileResult{SystemErrorText(err)};
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    // mkstemp creates the file readable by its owner only: keep the permissions of the file being
    // replaced, or give a new file the usual ones.
    struct stat previous {};
    mode_t mode;
    if (::stat(path.c_str(), &previous) == 0) {
        mode = previous.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    if (::close(fd) != 0) {
        ::unlink(tempPath.c_str());
        return {SystemErrorText(errno)};
    }
    if (!backupPath.empty() && fs::exists(path, ec)) {
        // The backup is a courtesy: losing it must not stop the save.
        fs::copy_file(path, backupPath, fs::copy_options::overwrite_existing, ec);
    }
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        return {SystemErrorText(err)};
    }
    return {};
}

} // namespace bilvor
