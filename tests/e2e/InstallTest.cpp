// The installed game: `cmake --install` lays out bin/ and share/grillfield/, and the game run
// from there, from any working directory, reads its content from the install and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/Run.h"

namespace {

using e2e::RunProgram;
using e2e::RunResult;
using e2e::TempFolder;
using nlohmann::json;

// Runs `args` with `cwd` as the working directory.
RunResult RunIn(const std::string& cwd, std::vector<std::string> args) {
    args.insert(args.begin(), {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", cwd});
    return RunProgram(args);
}

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RunResult r = RunProgram(
            {GRILLFIELD_CMAKE, "--install", GRILLFIELD_BUILD_DIR, "--prefix", prefix_.path()});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }

    std::string Bin(const std::string& name) const { return prefix_.path() + "/bin/" + name; }
    std::string Share() const { return prefix_.path() + "/share/grillfield"; }

    TempFolder prefix_;
    TempFolder elsewhere_;  // the working directory: neither the build nor the source tree
    TempFolder data_;
};

TEST_F(InstallTest, LaysOutTheGameItsToolAndItsContent) {
    for (const std::string& file :
         {Bin("grillfield"), Bin("grillfield-save"), Share() + "/game.json",
          Share() + "/fonts/DejaVuSans-Bold.ttf", Share() + "/sounds/pop.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
}

TEST_F(InstallTest, TheInstalledGamePlaysTheInstalledContentFromAnyFolder) {
    // A dearer patty in the installed content only: the source tree's farm would leave 10.
    json content = json::parse(e2e::ReadFile(Share() + "/game.json"));
    for (auto& crop : content["crops"])
        if (crop["name"] == "Patty") crop["price"] = 7;
    std::ofstream(Share() + "/game.json") << content.dump(1);
    elsewhere_.Write("play.txt", "select Patty\ndrag-cells 0,0\nquit\n");

    RunResult r =
        RunIn(elsewhere_.path(), {Bin("grillfield"), "--headless", "--script", "play.txt",
                                  "--data-dir", data_.path(), "--screenshot", "shot.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The screenshot needs the installed font.
    EXPECT_TRUE(std::filesystem::is_regular_file(elsewhere_.File("shot.png")));

    RunResult dump =
        RunIn(elsewhere_.path(), {Bin("grillfield-save"), "dump", data_.File("Quendale.tarvo")});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(json::parse(dump.out)["money"], 15 - 7);
}

TEST_F(InstallTest, WithoutItsContentTheInstalledGameRefusesRatherThanReadTheSourceTree) {
    std::filesystem::rename(Share(), prefix_.path() + "/share/elsewhere");
    RunResult r = RunIn(elsewhere_.path(), {Bin("grillfield"), "--headless", "--frames", "1",
                                            "--data-dir", data_.path()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(Share() + "/game.json"), std::string::npos) << r.err;
}

}  // namespace
