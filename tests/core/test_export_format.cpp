// SPDX-License-Identifier: GPL-3.0-or-later
// The format of an exported file, chosen by its extension.
#include "core/export_format.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace tarvinel {
namespace {

TEST(ExportFormat, TheExtensionChoosesTheFormatInAnyCase)
{
    struct Case {
        std::string_view path;
        std::optional<ExportFormat> format;
    };
    constexpr Case kCases[] = {
        {"aula.png", ExportFormat::Png},
        {"AULA.PNG", ExportFormat::Png},
        {"/tmp/x/perfil.Svg", ExportFormat::Svg},
        {"relatório.pdf", ExportFormat::Pdf},
        {"dados.CSV", ExportFormat::Csv},
        {"dados.csv.txt", std::nullopt},
        {"dados.tsv", std::nullopt},
        {"sem extensão", std::nullopt},
        {".png", std::nullopt},               // a hidden name, no extension
        {"pasta.png/arquivo", std::nullopt},  // the folder's extension does not count
        {"aula.", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : kCases) EXPECT_EQ(exportFormatOf(c.path), c.format) << c.path;
}

TEST(ExportFormat, AWriteErrorNamesTheFileAndTheReason)
{
    const ExportError error("/sem/pasta/aula.png", "No such file or directory");
    EXPECT_EQ(error.file(), "/sem/pasta/aula.png");
    EXPECT_EQ(error.reason(), "No such file or directory");
    EXPECT_STREQ(error.what(), "Cannot write '/sem/pasta/aula.png': No such file or directory.");
}

}  // namespace
}  // namespace tarvinel
