// What a failed save tells the user, and that it tells it in German words:
// the reason ("Grund: …") of a failure comes from the system's cause,
// wherever in the save the failure happened, also when putting the old files
// back failed as well. And a save whose new file cannot keep the old file's
// permission bits is refused before it replaces anything.

#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/OpeningLog.h"
#include "layoutcore/files/FileOps.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/FailingFileOps.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrik::test {
namespace {

const fs::path kData = TAVRIK_TEST_DATA;

TEST(SaveFailureReason, FollowsTheSystemsCause)
{
    using std::errc;
    const std::string full = "Der Datenträger ist voll.";
    const std::string busy = "Die Datei wird gerade von einem anderen Programm benutzt.";
    const std::string locked = "Der Ordner oder die Datei ist schreibgeschützt.";
    const std::string tooLong = "Der Dateiname ist zu lang.";
    const auto file = [](errc cause) { return FileError(std::make_error_code(cause), "x"); };
    struct Case {
        std::exception_ptr error;
        std::string reason;
    };
    const Case cases[] = {
        {std::make_exception_ptr(file(errc::no_space_on_device)), full},
        {std::make_exception_ptr(file(errc::file_too_large)), full},
        {std::make_exception_ptr(TavrikError(err::DiskFull, "x")), full},
        {std::make_exception_ptr(file(errc::device_or_resource_busy)), busy},
        {std::make_exception_ptr(file(errc::text_file_busy)), busy},
        {std::make_exception_ptr(file(errc::permission_denied)), locked},
        {std::make_exception_ptr(file(errc::operation_not_permitted)), locked},
        {std::make_exception_ptr(file(errc::read_only_file_system)), locked},
        {std::make_exception_ptr(TavrikError(err::PermissionDenied, "x")), locked},
        {std::make_exception_ptr(file(errc::filename_too_long)), tooLong},
        // a failure of the standard library's file functions says the same
        {std::make_exception_ptr(fs::filesystem_error("x", "a.anl3", std::make_error_code(errc::filename_too_long))),
         tooLong},
        {std::make_exception_ptr(std::system_error(std::make_error_code(errc::no_space_on_device))), full},
        // nothing the user can act on: no sentence
        {std::make_exception_ptr(file(errc::file_exists)), ""},
        {std::make_exception_ptr(file(errc::io_error)), ""},
        {std::make_exception_ptr(TavrikError(err::PathFileAccess, "x")), ""},
        {std::make_exception_ptr(std::runtime_error("x")), ""},
    };
    for (const Case& c : cases) {
        try {
            std::rethrow_exception(c.error);
        } catch (const std::exception& e) {
            EXPECT_EQ(ReasonOf(e), c.reason) << e.what();
        }
    }
    // the number a file error carries follows its cause
    EXPECT_EQ(file(errc::no_space_on_device).Number(), err::DiskFull);
    EXPECT_EQ(file(errc::read_only_file_system).Number(), err::PermissionDenied);
    EXPECT_EQ(file(errc::filename_too_long).Number(), err::PathFileAccess);
}

std::string Shown(const CoreFixture& f) { return f.platform.messages.Texts(); }

class SaveFailureTest : public ::testing::Test {
protected:
    SaveFailureTest()
    {
        fs::copy_file(kData / "sample.anl3", path);
        for (const char* kind : {"F", "H", "T", "B"})
            fs::copy_file(kData / (std::string("sample") + kind + ".bmp"), dir / (std::string("sample") + kind + ".bmp"));
    }

    // Opens the layout in `f`, grows it by two columns and saves it through `ops`.
    bool GrowAndSave(CoreFixture& f, FailingFileOps& ops)
    {
        CollectingLoadLog log;
        if (!f.core.Init(path.string(), log)) return false;
        f.core.Files().Bitmaps().SetFileOps(ops);
        if (!f.core.Files().Bitmaps().Grow(0, 0, 2, 0, 0, PackRgb(1, 2, 3))) return false;
        f.core.Files().Bitmaps().AcceptGrow();
        f.core.SetextX(f.core.extX() + 2);
        f.core.Changed(true);
        return f.core.SaveAnlage();
    }

    TempFolder dir;
    const fs::path path = dir / "Anlage.anl3";
};

// A private layout must not come back readable by all: when a new file
// cannot take the permission bits of the file it replaces, the save is
// refused and every old file stays as it was, whichever file it is.
TEST_F(SaveFailureTest, ANewFileThatCannotKeepThePermissionBitsRefusesTheSave)
{
    for (const char* step : {"SetPermissions Anlage.anl3.tavrik-neu", "SetPermissions sampleF.bmp.001"}) {
        SCOPED_TRACE(step);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        const Snapshot before = Snap(dir.Path());
        FailingFileOps ops;
        CoreFixture f;
        ops.failOn = step;
        EXPECT_FALSE(GrowAndSave(f, ops));
        EXPECT_TRUE(ops.failOn.empty()) << "the step was taken";
        const std::string shown = Shown(f);
        EXPECT_NE(shown.find("Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind unverändert."),
                  std::string::npos)
            << shown;
        EXPECT_NE(shown.find("Grund: Der Ordner oder die Datei ist schreibgeschützt."), std::string::npos) << shown;
        EXPECT_NE(shown.find("(Vorgang nicht erlaubt)"), std::string::npos) << shown;
        f.core.ReleaseAll();
        EXPECT_EQ(Snap(dir.Path()), before) << Names(Snap(dir.Path()));
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    }
}

// Renames refused because another program has the files open (Windows does
// so): the layout cannot be replaced, and the bitmap already replaced cannot
// be put back either. The message still gives that reason, not only the
// list of what is left.
class BusyRenames : public FailingFileOps {
public:
    std::error_code Rename(const fs::path& from, const fs::path& to) override
    {
        if (to.filename() == "Anlage.anl3" || from.filename().string().find(".tavrik-alt") != std::string::npos)
            return std::make_error_code(std::errc::device_or_resource_busy);
        return FailingFileOps::Rename(from, to);
    }
};

TEST_F(SaveFailureTest, AFailedUndoKeepsTheReasonOfTheFailure)
{
    BusyRenames ops;
    CoreFixture f;
    EXPECT_FALSE(GrowAndSave(f, ops));
    const std::string shown = Shown(f);
    EXPECT_NE(shown.find("Nicht alle bisherigen Dateien konnten zurückgestellt werden"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Grund: Die Datei wird gerade von einem anderen Programm benutzt."), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("kann nicht wiederhergestellt werden (von einem anderen Programm belegt)"),
              std::string::npos)
        << shown;
}

// A name so long that the save's own files beside it exceed what the file
// system allows: the message says so in words, naming the layout.
TEST_F(SaveFailureTest, ALayoutNameTooLongForTheSavesOwnFilesIsNamed)
{
    const fs::path longPath = dir / (std::string(240, 'x') + ".anl3");
    fs::rename(path, longPath);
    CoreFixture f;
    CollectingLoadLog log;
    ASSERT_TRUE(f.core.Init(longPath.string(), log));
    f.core.Changed(true);
    const Snapshot before = Snap(dir.Path());
    EXPECT_FALSE(f.core.SaveAnlage());
    const std::string shown = Shown(f);
    EXPECT_NE(shown.find("Der Name der Datei " + longPath.string() + " ist zu lang"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Prozedur"), std::string::npos) << "a refusal the user can act on, no fault: " << shown;
    EXPECT_EQ(shown.find("too long"), std::string::npos) << shown;
    EXPECT_EQ(Snap(dir.Path()), before);
}

}  // namespace
}  // namespace tavrik::test
