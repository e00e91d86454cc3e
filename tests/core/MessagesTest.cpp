/*
 * Checks the message layer through a TestPlatform that records message boxes and load-log entries
 * and holds settings, registry values and locale separators. The tests cover FormatMsg
 * placeholders, the text ReportError builds, box icons and scripted yes/no answers, and settings
 * via SaveReg, GetRegLong and DeleteReg. They also check how ReadStartupEnvironment fills the
 * global Startup() state from the registry. Tests that change Startup() reset it to a default
 * StartupEnvironment when done.
 */
#include "core/Errors.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/Settings.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace tavrik;
using tavrik::test::RecordingMessages;
using tavrik::test::TestPlatform;

TEST(FormatMsg, ExpandsPlaceholdersInOnePass)
{
    struct Case {
        const char* tpl;
        std::vector<MsgArg> args;
        std::string expected;
    };
    // A % takes exactly one following character. A digit with a given argument is replaced by it;
    // a digit without one, and 0, is kept without the %. n gives CRLF, m gives two, t gives a tab
    // and %% gives a percent sign. Any other character is kept, and a % at the very end is
    // dropped.
    const std::vector<Case> cases = {
        {"Kann Subnodes von '%1' nicht verarbeiten", {"Gleis"}, "Kann Subnodes von 'Gleis' nicht verarbeiten"},
        {"100%", {}, "100"},
        {"a%%b", {}, "a%b"},
        {"x%0y", {"A"}, "x0y"},
        {"%2", {"A"}, "2"},
        {"%1", {"50%1%n"}, "50%1%n"},            // argument text is never expanded
        {"%12", {"A"}, "A2"},                    // only one character after %
        {"A%nB%mC%tD", {}, "A\r\nB\r\n\r\nC\tD"},
        {"ohne", {}, "ohne"},
        {"", {}, ""},
        {"%N%x", {}, "Nx"},
        {"%3 von %1", {"a", "b"}, "3 von a"},
        {"%1/%2", {42, -7}, "42/-7"},
        {"%1", {1234567}, "1234567"},            // whole numbers never grouped
        {"%ä", {}, "ä"},                          // a multi-byte character stays whole
    };
    for (const auto& c : cases) EXPECT_EQ(FormatMsg(c.tpl, c.args), c.expected) << c.tpl;
}

TEST(FormatMsg, DecimalArgumentsUseTheUsersSeparator)
{
    TestPlatform platform;
    platform.locale.Set(",", ".");
    // The decimal separator comes from the platform locale, and it is read on each call, so
    // changing the locale between calls changes the output.
    EXPECT_EQ(FormatMsg("%1 m", {2.5}), "2,5 m");
    platform.locale.Set(".", ",");
    EXPECT_EQ(FormatMsg("%1", {0.1}), "0.1");
}

TEST(ReportError, BuildsTheThreeBlocks)
{
    TestPlatform platform;
    // The report joins three blocks with blank lines between them: the default heading or the
    // given text, the procedure name, and the error number with its description. For
    // err::DuplicateKey that is 457 with its German description.
    ReportError("DirPicker", 76, "D");
    ReportError("CObjectTexte.CollectGleisstiele", TavrikError(err::DuplicateKey), std::string("Eigener Text"));
    ASSERT_EQ(platform.messages.shown.size(), 2u);
    EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
    EXPECT_EQ(platform.messages.shown[0].text,
              "Es ist ein Fehler aufgetreten!\r\n\r\nProzedur: DirPicker\r\n\r\nFehler 76: D");
    EXPECT_EQ(platform.messages.shown[1].text,
              "Eigener Text\r\n\r\nProzedur: CObjectTexte.CollectGleisstiele\r\n\r\nFehler 457: "
              "Dieser Schlüssel ist bereits einem Element dieser Auflistung zugeordnet");
}

TEST(Messages, BoxesAndLoadLogGoToTheInstalledServices)
{
    TestPlatform platform;
    // Answers are consumed in order. Once the script is used up, AskYesNo gets No.
    platform.messages.answers = {true, false};
    MsgInfo("i");
    EXPECT_TRUE(AskYesNo("q1"));
    EXPECT_FALSE(AskYesNo("q2"));
    EXPECT_FALSE(AskYesNo("q3"));  // script used up: No
    // MsgNoResDir shows a box, the fifth after MsgInfo and the three questions. LogError and
    // LogHint go to the load log instead, flagged as error and as hint.
    MsgNoResDir();
    LogError("e");
    LogHint("h");
    ASSERT_EQ(platform.messages.shown.size(), 5u);
    EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::Information);
    EXPECT_EQ(platform.messages.shown[1].icon, RecordingMessages::Icon::Question);
    EXPECT_EQ(platform.messages.shown[4].text,
              "Da Tavrik das Vantrel Resourcen-Verzeichnist nicht finden konnte,\r\nwird diese Funktion nicht ausgeführt!");
    ASSERT_EQ(platform.loadLog.entries.size(), 2u);
    EXPECT_TRUE(platform.loadLog.entries[0].isError);
    EXPECT_FALSE(platform.loadLog.entries[1].isError);
}

TEST(Settings, GetRegLongRoundsHalvesToEvenAndKnowsMissingEntries)
{
    TestPlatform platform;
    struct Case {
        const char* stored;
        std::int32_t expected;
    };
    // The stored text is read leniently. Inner spaces are skipped, trailing junk is ignored, text
    // that does not parse gives 0, and exponents are read. Halves round to even (12.5 to 12, 13.5
    // to 14, -2.5 to -2), and values too large clamp to INT32_MAX.
    const Case cases[] = {{"12.7", 13}, {"12.5", 12}, {"13.5", 14}, {"abc", 0}, {" 4 2", 42},
                          {"-2.5", -2}, {"7x", 7}, {"1e3", 1000}, {"99999999999", INT32_MAX}};
    for (const auto& c : cases) {
        SaveReg("Settings", "K", c.stored);
        EXPECT_EQ(GetRegLong("Settings", "K", -1), c.expected) << c.stored;
    }
    // Only a missing entry returns the default. The stored abc above gave 0, not -1.
    EXPECT_EQ(GetRegLong("Settings", "Missing", 77), 77);
}

TEST(Settings, WithoutAnInstallationFolderThereIsNoResourcePack)
{
    // an empty "Directory" would look for the pack in the current folder
    namespace fs = std::filesystem;
    // The pack is placed in a fresh temp folder named after the process id, and that folder is
    // made current. The current folder and Startup() are put back at the end.
    const fs::path here = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("tavrik-pak-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "RESOURCEN.PAK") << "x";
    fs::current_path(dir);
    Startup() = StartupEnvironment{};
    Startup().gtResBase = "/opt/vantrel/res";
    Startup().gbNoResBase = false;
    EXPECT_FALSE(ResourcePakExists());
    Startup().gtDirectory = dir.string();
    EXPECT_TRUE(ResourcePakExists());
    fs::current_path(here);
    fs::remove_all(dir);
    Startup() = StartupEnvironment{};
}

TEST(Settings, AnlagenPathAndDeletion)
{
    TestPlatform platform;
    Startup() = StartupEnvironment{};
    Startup().gtResBase = "/opt/vantrel/res";
    Startup().gbNoResBase = false;
    // Without a stored PathAnlagen, the path is the resource base plus Anlagen.
    EXPECT_EQ(GetAnlagenPath(), "/opt/vantrel/res/Anlagen");
    SaveReg("Settings", "PathAnlagen", "");
    EXPECT_EQ(GetAnlagenPath(), "");  // stored empty counts as set
    DeleteReg("Settings", "PathAnlagen");
    DeleteReg("Settings", "PathAnlagen");  // missing: silent
    EXPECT_TRUE(platform.messages.shown.empty());
    // When deleting fails, DeleteReg shows an error box in the ReportError layout, naming
    // DeleteReg as the procedure.
    platform.settings.failDeletes = true;
    DeleteReg("Settings", "X");
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_NE(platform.messages.shown[0].text.find("Prozedur: DeleteReg"), std::string::npos);
    Startup() = StartupEnvironment{};
    // With a default StartupEnvironment there is no resource base and so no default Anlagen path.
    EXPECT_EQ(DefaultAnlagenPath(), "");
}

TEST(Registry, TextAndNumberValuesOfTheRightTypeOnly)
{
    TestPlatform platform;
    // The text carries an embedded NUL followed by junk, and ReadRegString must stop at the NUL. A
    // value of the wrong type reads as absent: a dword asked for as text gives nullopt, and text
    // asked for as a dword gives 0.
    platform.registry.SetText(kSimulatorRegKey, "Directory", std::string("C:\\Vantrel\0junk", 15));
    platform.registry.SetDword(kSimulatorRegKey, "ResBase", 5);
    platform.registry.SetDword(kSimulatorRegKey, "SLD_HoeheMax", 20000);
    platform.registry.SetText(kSimulatorRegKey, "SLD_HoeheMin", "-5");
    EXPECT_EQ(ReadRegString(kSimulatorRegKey, "Directory"), "C:\\Vantrel");
    EXPECT_FALSE(ReadRegString(kSimulatorRegKey, "ResBase").has_value());
    EXPECT_FALSE(ReadRegString(kSimulatorRegKey, "Nothing").has_value());
    EXPECT_EQ(ReadRegDword(kSimulatorRegKey, "SLD_HoeheMax"), 20000);
    EXPECT_EQ(ReadRegDword(kSimulatorRegKey, "SLD_HoeheMin"), 0);
    // ReadStartupEnvironment fills Startup() from these values. ResBase is a dword and not text,
    // so gbNoResBase is set, and glHoeheMax takes the stored 20000.
    ReadStartupEnvironment();
    EXPECT_TRUE(Startup().gbNoResBase);  // ResBase is a number: absent
    EXPECT_FALSE(Startup().gbNoGleisstile);
    EXPECT_EQ(Startup().glHoeheMax, 20000);
    Startup() = StartupEnvironment{};
}

TEST(Registry, HeightLimitsForNewTerrain)
{
    struct Case {
        std::optional<std::uint32_t> max;  // nullopt: value absent
        std::optional<std::uint32_t> min;
        std::int32_t hoeheMax;
    };
    // SLD_HoeheMax is read as a signed value and raised to at least 10000, so 0xFFFFFFFF (-1)
    // gives 10000. glHoeheMin is -10000 whatever SLD_HoeheMin holds.
    const Case cases[] = {
        {5000, std::nullopt, 10000},  // raised to at least 10000
        {25000, std::nullopt, 25000},
        {std::nullopt, std::nullopt, 10000},
        {10000, 0xFFFF0000u, 10000},  // the lower limit is always -10000
        {0xFFFFFFFFu, 5, 10000},      // -1 as a signed value
    };
    for (const Case& c : cases) {
        // Each case gets a fresh TestPlatform, so no registry value from an earlier case remains.
        TestPlatform platform;
        if (c.max) platform.registry.SetDword(kSimulatorRegKey, "SLD_HoeheMax", *c.max);
        if (c.min) platform.registry.SetDword(kSimulatorRegKey, "SLD_HoeheMin", *c.min);
        ReadStartupEnvironment();
        EXPECT_EQ(Startup().glHoeheMax, c.hoeheMax) << c.max.value_or(0);
        EXPECT_EQ(Startup().glHoeheMin, -10000);
    }
    Startup() = StartupEnvironment{};
}
