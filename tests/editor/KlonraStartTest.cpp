// Klonra's start as a process: the program copied into a folder of its own with its data
// files (or without some), run on the offscreen platform with its own settings folder.
#include "platform/SingleInstance.h"

#include <QProcess>
#include <QTemporaryDir>
#include "tests/support/ReadFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using testsupport::ReadAll;

// Each test gets a fresh folder holding only the program, adds the data files its case needs, runs
// the program once and judges it by exit code, stderr and the settings file. Data files and
// settings must be in place before Run(), since the program is started and waited for inside that
// call.
class KlonraStartTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path().toStdString();
        fs::create_directories(folder_ + "/bin");
        // Opening an output file creates no folders, so WriteSettings() depends on this one being
        // there.
        fs::create_directories(folder_ + "/config/Ovek");
        fs::create_directories(folder_ + "/runtime");
        fs::copy_file(KLONRA_PROGRAM, folder_ + "/bin/Klonra");
        fs::permissions(folder_ + "/bin/Klonra", fs::perms::owner_all);
    }
    // The copy throws, and so fails the test, when the file is missing beside the built program or
    // was already copied.
    void CopyData(const std::string& name)
    {
        fs::copy_file(fs::path(KLONRA_PROGRAM).parent_path() / name, folder_ + "/bin/" + name);
    }
    std::string Settings() const { return folder_ + "/config/Ovek/Klonra.conf"; }
    // A settings file that any rewrite would change (a rewrite drops comments).
    void WriteSettings()
    {
        // The stream is a temporary, closed at the end of this statement, so a ReadAll() that
        // follows sees the whole file.
        std::ofstream(Settings(), std::ios::binary)
            << "; written by the test\r\n[Global]\r\n\"BBT\"=dword:000b8113\r\n";
    }
    // Runs the program; its exit code, stderr kept.
    int Run(int timeoutMs = 20000)
    {
        QProcess process;
        // The changes go into a copy handed to the child; the test process keeps its own
        // environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(folder_ + "/config"));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder_ + "/runtime"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QString::fromStdString(folder_));
        process.start(QString::fromStdString(folder_ + "/bin/Klonra"), {});
        // A program that could not be started also lands here, so -1 means either that or a
        // timeout. After the kill, the second wait lets the process end before its QProcess is
        // destroyed. errors_ is not filled on this path.
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        errors_ = process.readAllStandardError().toStdString();
        // A crash gives -2, which no exit code of a normal end can equal.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

    QTemporaryDir dir_;
    std::string folder_;
    std::string errors_;
};

TEST_F(KlonraStartTest, WithoutItsTextTableTheProgramEndsWithTheTextTableError)
{
    WriteSettings();
    const std::string before = ReadAll(Settings());
    EXPECT_EQ(Run(), 3);
    EXPECT_NE(errors_.find("Klonra: GTEX Error !\nThe index 'GI_PCG_Seg_Data' was not found."), std::string::npos)
        << errors_;
    EXPECT_EQ(ReadAll(Settings()), before) << "a fatal end writes no settings";
}

TEST_F(KlonraStartTest, AMissingKeyEndsTheProgramAndWritesNoSettings)
{
    // The text table without the main menu's body.
    std::string table = ReadAll(fs::path(KLONRA_PROGRAM).parent_path() / "Klonra.OVL");
    const std::size_t at = table.find("#GI_Menu_Main_Body");
    ASSERT_NE(at, std::string::npos);
    // Both keys are 18 characters long, so only the name changes and the rest of the table keeps
    // its place.
    table.replace(at, 18, "#GI_Menu_Main_Gone");
    std::ofstream(folder_ + "/bin/Klonra.OVL", std::ios::binary) << table;
    // With the other data files all present, the renamed key is the one thing the start can
    // stumble over.
    CopyData("Z640Lmr.kcl");
    CopyData("Z640Pmr.kcl");
    CopyData("Z640Lmr.pgb");
    CopyData("Z640Pmr.pgb");
    WriteSettings();
    const std::string before = ReadAll(Settings());
    EXPECT_EQ(Run(), 3);
    EXPECT_NE(errors_.find("GTEX Error !\nThe index 'GI_Menu_Main_Body' was not found."), std::string::npos) << errors_;
    EXPECT_EQ(ReadAll(Settings()), before);
}

TEST_F(KlonraStartTest, WithoutItsProgramBlocksTheProgramDoesNotStart)
{
    for (const char* name : {"Klonra.OVL", "Z640Lmr.kcl", "Z640Pmr.kcl", "Z640Pmr.pgb"})
        CopyData(name);
    WriteSettings();
    const std::string before = ReadAll(Settings());
    EXPECT_EQ(Run(), 3);
    EXPECT_NE(errors_.find("Z640Lmr.pgb"), std::string::npos) << errors_;
    EXPECT_EQ(ReadAll(Settings()), before);
}

TEST_F(KlonraStartTest, ASecondInstanceEndsSilentlyAndLeavesTheSettings)
{
    // Neither .pgb file is copied. A first instance without Z640Lmr.pgb ends with 3, as the test
    // above expects, so the 0 below also shows that the check for another instance comes before
    // the program blocks are needed.
    for (const char* name : {"Klonra.OVL", "Z640Lmr.kcl", "Z640Pmr.kcl"})
        CopyData(name);
    WriteSettings();
    const std::string before = ReadAll(Settings());
    ::setenv("XDG_RUNTIME_DIR", (folder_ + "/runtime").c_str(), 1);
    // Built after XDG_RUNTIME_DIR is set to the folder that Run() gives the child, so that both
    // processes share it. The object must outlive Run(), or the child would be the first instance
    // itself.
    platform::SingleInstance first("Ovek Klonra APP Exclusive Mutex");
    ASSERT_TRUE(first.IsFirst());
    EXPECT_EQ(Run(), 0);
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(ReadAll(Settings()), before);
    EXPECT_EQ(errors_.find("Klonra:"), std::string::npos) << errors_;
}

} // namespace
