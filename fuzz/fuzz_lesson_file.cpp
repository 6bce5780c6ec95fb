// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson file's reader on any bytes: it either gives a lesson or refuses
// the file with a LessonFileError, never anything else. A lesson it gives is
// written and read back to the same lesson, and refusing leaves nothing
// half-made behind: the reader returns a whole document or none.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/lesson/lesson_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tarvinel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    LessonDocument document;
    try {
        document = parseLesson(bytes, "fuzz.tarvinel");
    } catch (const LessonFileError& e) {
        if (std::string_view(e.what()).find("'fuzz.tarvinel'") == std::string_view::npos) {
            std::fprintf(stderr, "a refusal that does not name the file: %s\n", e.what());
            std::abort();
        }
        return 0;
    }
    try {
        const LessonDocument again = parseLesson(lessonJson(document), "again.tarvinel");
        if (!(again == document)) {
            std::fprintf(stderr, "a lesson that does not read back as it was written\n");
            std::abort();
        }
    } catch (const LessonFileError& e) {
        std::fprintf(stderr, "a lesson whose own file is refused: %s\n", e.what());
        std::abort();
    }
    return 0;
}
