// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/lesson/lesson_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvinel {

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& what)
{
    throw LessonFileError("A aula '" + path + "' não pode ser aberta: " + what);
}

std::string systemReason(int error)
{
    switch (error) {
    case ENOENT: return "o arquivo ou a pasta não existe";
    case EACCES:
    case EPERM: return "permissão negada";
    case EISDIR: return "é uma pasta";
    case ENOSPC: return "não há espaço no disco";
    case EROFS: return "o disco é somente leitura";
    default: return std::strerror(error);
    }
}

}  // namespace

LessonDocument readLessonFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) refuse(path, systemReason(errno) + ".");
    std::string bytes;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
        if (bytes.size() > kLessonFileMaxBytes) break;
    }
    const int error = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (error != 0) refuse(path, systemReason(error) + ".");
    return parseLesson(bytes, path);
}

void writeLessonFile(const std::string& path, const LessonDocument& document)
{
    const std::string text = lessonJson(document);
    const auto fail = [&path](int error) {
        throw LessonFileError("A aula '" + path + "' não pode ser gravada: " + systemReason(error) + ".");
    };
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) fail(errno);
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        fail(error);
    };
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            abandon(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    // The file takes the permissions a new file gets (mkstemp's are 0600).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0) abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(error);
    }
}

}  // namespace tarvinel
