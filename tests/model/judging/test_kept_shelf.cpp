// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/judging/kept_shelf.hpp"

#include <gtest/gtest.h>
#include <string>

namespace tarvinel {
namespace {

ShelvedRun named(std::string name)
{
    ShelvedRun run;
    run.name = std::move(name);
    return run;
}

std::string names(const KeptShelf& shelf)
{
    std::string all;
    for (const ShelvedRun& run : shelf.runs()) all += run.name + ";";
    return all;
}

TEST(KeptShelf, KeepsFourAndRefusesTheFifthWithoutChangingAnything)
{
    KeptShelf shelf;
    for (const char* name : {"a", "b", "c", "d"}) EXPECT_EQ(shelf.add(named(name)), "") << name;
    EXPECT_TRUE(shelf.full());
    const std::string problem = shelf.add(named("e"));
    EXPECT_NE(problem.find("Já há 4 execuções guardadas"), std::string::npos) << problem;
    EXPECT_NE(problem.find("\"e\""), std::string::npos) << problem;
    EXPECT_EQ(names(shelf), "a;b;c;d;");
    // Room again once one is removed; the new one goes last.
    EXPECT_EQ(shelf.remove("b"), "");
    EXPECT_EQ(shelf.add(named("e")), "");
    EXPECT_EQ(names(shelf), "a;c;d;e;");
}

TEST(KeptShelf, NamesAreUniqueAndUsable)
{
    KeptShelf shelf;
    ASSERT_EQ(shelf.add(named("p 29, r 0,87")), "");
    struct Case {
        const char* name;
        const char* problem;
    };
    const std::string tooLong(kShelvedNameMaxBytes + 1, 'x');
    for (const Case& c :
         {Case{"p 29, r 0,87", "Já há uma execução guardada com o nome"}, Case{"", "Dê um nome"},
          Case{"   ", "Dê um nome"}, Case{"a\nb", "quebras de linha"}, Case{tooLong.c_str(), "longo demais"}}) {
        const std::string problem = shelf.add(named(c.name));
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
    EXPECT_EQ(shelf.runs().size(), 1U);
    // Accents are no control characters.
    EXPECT_EQ(shelf.add(named("Irrigação à tarde")), "");
    EXPECT_EQ(shelf.add(named(std::string(kShelvedNameMaxBytes, 'y'))), "");
}

TEST(KeptShelf, RenamesAndRemovesByName)
{
    KeptShelf shelf;
    ASSERT_EQ(shelf.add(named("a")), "");
    ASSERT_EQ(shelf.add(named("b")), "");
    EXPECT_NE(shelf.rename("a", "b").find("Já há"), std::string::npos);
    EXPECT_NE(shelf.rename("z", "y").find("Não há execução guardada com o nome \"z\""), std::string::npos);
    EXPECT_NE(shelf.rename("a", "").find("Dê um nome"), std::string::npos);
    EXPECT_EQ(names(shelf), "a;b;");
    EXPECT_EQ(shelf.rename("a", "a"), "");  // its own name again
    EXPECT_EQ(shelf.rename("a", "primeira"), "");
    EXPECT_EQ(names(shelf), "primeira;b;");
    EXPECT_NE(shelf.find("primeira"), nullptr);
    EXPECT_EQ(shelf.find("a"), nullptr);
    EXPECT_NE(shelf.remove("a").find("Não há"), std::string::npos);
    EXPECT_EQ(shelf.remove("primeira"), "");
    EXPECT_EQ(names(shelf), "b;");
}

TEST(KeptShelf, FreeNameNumbersARepeatedDefault)
{
    KeptShelf shelf;
    EXPECT_EQ(shelf.freeName("x"), "x");
    ASSERT_EQ(shelf.add(named("x")), "");
    EXPECT_EQ(shelf.freeName("x"), "x (2)");
    ASSERT_EQ(shelf.add(named("x (2)")), "");
    EXPECT_EQ(shelf.freeName("x"), "x (3)");
}

}  // namespace
}  // namespace tarvinel
