// Several users in one folder: another user's lock file, list of helper files
// or commit record, the sticky bit of a shared folder (mode 1777, like /tmp)
// and the owner of the files a save replaces. The program runs as another
// user (nobody, 65534; daemon, 1) in a forked child, so these tests need an
// administrator and are skipped elsewhere.

#include "core/Errors.h"
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/OpeningLog.h"
#include "layoutcore/files/CommitRecord.h"
#include "layoutcore/files/FileOps.h"
#include "layoutcore/files/HelperFileList.h"
#include "layoutcore/files/SaveLock.h"
#include "layoutcore/files/SaveRecovery.h"
#include "model/RgbImage.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/FailingFileOps.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <grp.h>
#include <linux/capability.h>
#include <optional>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tavrik::test {
namespace {

const fs::path kData = TAVRIK_TEST_DATA;
constexpr std::uint32_t kRoot = 0;
constexpr std::uint32_t kDaemon = 1;
constexpr std::uint32_t kNobody = 65534;
const char* const kKinds[] = {"F", "H", "T", "B"};
constexpr auto npos = std::string::npos;
constexpr auto kNotSavedButWhole = "Die Anlage wurde NICHT gespeichert. Die bisherigen Dateien sind unverändert.";

// Who the program runs as: a user with his own group, or an administrator,
// perhaps without the capability to act as the owner of any file.
struct Actor {
    std::uint32_t user = kRoot;
    bool withoutFowner = false;
};

bool DropFowner()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    data[CAP_FOWNER / 32].effective &= ~(1u << (CAP_FOWNER % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Runs `work` as `actor` in a forked child and answers what it answered (or
// why the child could not run it).
std::string As(const Actor& actor, const std::function<std::string()>& work)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string out;
        const bool became = actor.user == kRoot ? !actor.withoutFowner || DropFowner()
                                                : ::setgroups(0, nullptr) == 0 && ::setgid(actor.user) == 0 &&
                                                      ::setuid(actor.user) == 0;
        if (!became) {
            out = "the child cannot act as that user";
        } else {
            try {
                out = work();
            } catch (const std::exception& e) {
                out = "exception: " + ErrorDescriptionOf(e);
            }
        }
        for (std::size_t done = 0; done < out.size();) {
            const ssize_t n = ::write(pipeEnds[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string out;
    char chunk[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "\nthe child ended abnormally";
    return out;
}

// Opens the layout as the window does, grows it by three columns in the east
// and saves it: "saved" or "not saved", a line break, every message shown.
std::string GrowAndSave(const fs::path& layout, FileOps& ops = FileOps::Default())
{
    CoreFixture f;
    CollectingLoadLog log;
    if (!f.core.Init(layout.string(), log)) return "not opened\n" + LogText(log);
    f.core.Files().Bitmaps().SetFileOps(ops);
    if (!f.core.Files().Bitmaps().Grow(0, 0, 3, 0, 0, PackRgb(1, 2, 3))) return "not grown\n" + f.platform.messages.Texts();
    f.core.Files().Bitmaps().AcceptGrow();
    f.core.SetextX(f.core.extX() + 3);
    f.core.Changed(true);
    const bool saved = f.core.SaveAnlage();
    return (saved ? "saved\n" : "not saved\n") + f.platform.messages.Texts();
}

class SharedFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0) GTEST_SKIP() << "only an administrator can act as other users here";
        fs::permissions(root.Path(), fs::perms::others_exec, fs::perm_options::add);
    }

    // The sample layout and its bitmaps in a fresh folder of `folderOwner`
    // with `folderMode`; the layout file and the bitmaps of their owners, with
    // `fileMode`.
    void Fresh(std::uint32_t folderOwner, fs::perms folderMode, std::uint32_t layoutOwner, std::uint32_t bitmapOwner,
               fs::perms fileMode)
    {
        fs::remove_all(dir);
        fs::create_directory(dir);
        fs::copy_file(kData / "sample.anl3", path);
        Give(path, layoutOwner, fileMode);
        for (const char* kind : kKinds) {
            fs::copy_file(kData / (std::string("sample") + kind + ".bmp"), Bmp(kind));
            Give(Bmp(kind), bitmapOwner, fileMode);
        }
        Give(dir, folderOwner, folderMode);
    }
    // The user and his own group own `p`, with `mode` (set after the owner,
    // which may clear set-id bits).
    static void Give(const fs::path& p, std::uint32_t user, fs::perms mode)
    {
        ASSERT_EQ(::lchown(p.c_str(), user, user), 0) << p;
        fs::permissions(p, mode);
    }
    fs::path Bmp(const char* kind) const { return dir / (std::string("sample") + kind + ".bmp"); }
    // What a save replaces: the bitmaps, the layout file.
    std::vector<fs::path> Targets() const
    {
        std::vector<fs::path> t;
        for (const char* kind : kKinds) t.push_back(Bmp(kind));
        t.push_back(path);
        return t;
    }

    TempFolder root;
    const fs::path dir = root / "L";
    const fs::path path = dir / "Anlage.anl3";
};

// A lock file another user left (mode 644: this user cannot write it) is
// locked through a handle for reading: a save goes through, the file keeps
// its text and its owner and stays. Its text still counts where it did (a
// save on another computer), and so does the system's lock of a running save;
// one this user cannot even read refuses with a plain message.
TEST_F(SharedFolderTest, AnotherUsersLockFileIsLockedAsItIsAndStays)
{
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    struct Case {
        const char* what;
        std::string text;
        fs::perms mode;
        bool held;              // by a save of another program, running
        const char* refusedBy;  // nothing: taken, and the save goes through
    };
    const Case cases[] = {
        {"empty", "", fs::perms(0644), false, nullptr},
        {"of a process of this computer that ended", "999999999 " + std::string(host) + "\n", fs::perms(0644), false,
         nullptr},
        {"of another computer", "4711 anderer-rechner\n", fs::perms(0644), false,
         "Falls kein anderes Programm diese Anlage speichert, löschen Sie die Sperrdatei"},
        {"held by a running save", "", fs::perms(0644), true, "wird gerade von einem anderen Programm gespeichert"},
        {"not readable", "", fs::perms(0600), false, "lassen Sie die Sperrdatei löschen und versuchen es erneut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(kNobody, fs::perms(0755), kNobody, kNobody, fs::perms(0644));
        const fs::path lock = CSaveLock::PathFor(path);
        WriteFile(lock, c.text);
        Give(lock, kDaemon, c.mode);
        std::unique_ptr<OwnFile> holder;
        if (c.held) {
            std::error_code ec;
            holder = OwnFile::OpenExisting(lock, ec, OwnFile::Access::Read);
            ASSERT_TRUE(holder) << ec.message();
            ASSERT_FALSE(holder->Lock(true, false));
        }
        const Snapshot before = Snap(dir);
        const std::string out = As({kNobody}, [&] {
            std::string taken = "locked\n";
            try {
                const CSaveLock probe(FileOps::Default(), path);
            } catch (const std::exception& e) {
                taken = "refused\n" + ErrorDescriptionOf(e) + "\n";
            }
            // an opening waits for a running save
            return c.held ? taken : taken + GrowAndSave(path);
        });
        if (c.refusedBy) {
            EXPECT_EQ(out.rfind("refused\n", 0), 0u) << out;
            EXPECT_NE(out.find(c.refusedBy), npos) << out;
            if (!c.held) {
                EXPECT_NE(out.find("not saved\n" + std::string(kNotSavedButWhole)), npos) << out;
            }
            for (const fs::path& t : Targets()) EXPECT_EQ(ReadFile(t), before.at(t.filename().string())) << t;
        } else {
            EXPECT_EQ(out, "locked\nsaved\n");
            EXPECT_EQ(ReadBmp(Bmp("F")).width, 43);
            EXPECT_EQ(OwnFilesIn(dir), lock.filename().string() + " ");
        }
        // the lock file is as it was: its text, its owner, its place
        EXPECT_EQ(ReadFile(lock), c.text);
        EXPECT_EQ(OwnerOf(lock), (FileOwner{kDaemon, kDaemon}));
    }
}

// A list of helper files or a commit record of another user is none of
// ours, whatever it proves: one daemon planted in a folder nobody shares,
// naming nobody's own files with their stamps, makes nobody's opening delete
// or replace nothing. Where the folder lets nobody move it, it is put aside;
// in a folder with the sticky bit it is named and left alone, and the save
// that could not note its files is refused until it is gone.
TEST_F(SharedFolderTest, AnotherUsersListOrRecordIsNeverActedOn)
{
    struct Case {
        const char* what;
        bool record;  // else the list
        bool sticky;
        const char* note;
    };
    const Case cases[] = {
        {"a list, sticky folder", false, true, "gehört einem anderen Benutzer"},
        {"a list, nobody's folder", false, false, "liegt jetzt als"},
        {"a record, sticky folder", true, true, "Sie gehört einem anderen Benutzer"},
        {"a record, nobody's folder", true, false, "Sie gehört einem anderen Benutzer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sticky) Fresh(kRoot, fs::perms(01777), kNobody, kNobody, fs::perms(0644));
        else Fresh(kNobody, fs::perms(0755), kNobody, kNobody, fs::perms(0644));
        const fs::path list = CHelperFileList::PathFor(path);
        fs::path foreign;
        if (!c.record) {
            // daemon's list proves itself and names nobody's grown copy
            const fs::path copy = dir / "sampleF.bmp.001";
            WriteFile(copy, "nobody's grown copy");
            Give(copy, kNobody, fs::perms(0644));
            ASSERT_FALSE(CHelperFileList(FileOps::Default(), path).Note(copy, *StampOf(copy)));
            Give(list, kDaemon, fs::perms(0666));
            foreign = list;
        } else {
            // nobody's list proves a record daemon wrote, which would rename
            // a staged file of nobody's over the layout
            const fs::path staged = dir / "Anlage.anl3.tavrik-neu";
            const fs::path backup = dir / "Anlage.anl3.tavrik-alt";
            WriteFile(staged, "<Anlage/>");
            Give(staged, kNobody, fs::perms(0644));
            fs::create_hard_link(path, backup);
            const CCommitRecord::Entry entry{path, StampOf(path), staged, *StampOf(staged), backup, StampOf(backup)};
            foreign = CCommitRecord::PathFor(path);
            CHelperFileList nobodys(FileOps::Default(), path);
            bool created = false;
            CCommitRecord::Write(FileOps::Default(), foreign, {entry}, nobodys.Noter(), created);
            Give(list, kNobody, fs::perms(0644));
            Give(foreign, kDaemon, fs::perms(0666));
        }
        const Snapshot before = Snap(dir);
        const std::string notes = As({kNobody}, [&] {
            CSaveRecovery recovery(FileOps::Default(), path);
            recovery.FinishInterruptedSave();
            recovery.RemoveLeftovers();
            std::string out;
            for (const std::string& n : recovery.TakeNotes()) out += n + "\n";
            return out;
        });
        EXPECT_NE(notes.find(c.note), npos) << notes;
        Snapshot expected = before;
        if (c.sticky) {
            EXPECT_NE(notes.find("erst wieder gespeichert werden, wenn die Datei"), npos) << notes;
        } else {
            // aside, and with it nothing else moved
            expected[foreign.filename().string() + ".nicht-verwendet"] = expected[foreign.filename().string()];
            expected.erase(foreign.filename().string());
            // nobody's own list named only the record, which went from its name
            if (c.record) expected.erase(list.filename().string());
        }
        EXPECT_EQ(Snap(dir), expected) << Names(Snap(dir));
    }
}

// In a folder with the sticky bit only a file's owner, the folder's owner and
// a user privileged over the file's owner may replace it; the write test
// passes all the same. The save refuses before it makes anything, with a
// plain message naming the file (the layout or any bitmap it replaces) —
// also an administrator who lacks that privilege. Where the rename fails all
// the same, backups that cannot be deleted are named, but the old files are
// whole and the message says so.
TEST_F(SharedFolderTest, AStickyFolderRefusesBeforeAnythingIsMadeWhatItWouldNotLetBeReplaced)
{
    enum class Outcome { Saved, Refused, FailedWhole };
    struct Case {
        const char* what;
        Actor actor;
        std::uint32_t folderOwner, layoutOwner, bitmapOwner;
        bool queryLies;  // says the folder allows it
        Outcome outcome;
        std::string named;  // in the message
    };
    const Case cases[] = {
        {"another user's layout", {kNobody}, kRoot, kDaemon, kNobody, false, Outcome::Refused,
         "Die Datei " + path.string() + " gehört einem anderen Benutzer"},
        {"another user's bitmap", {kNobody}, kRoot, kNobody, kDaemon, false, Outcome::Refused,
         "Die Datei " + Bmp("F").string() + " gehört einem anderen Benutzer"},
        {"the folder's owner", {kNobody}, kNobody, kDaemon, kDaemon, false, Outcome::Saved, ""},
        {"one's own files", {kNobody}, kRoot, kNobody, kNobody, false, Outcome::Saved, ""},
        {"an administrator", {kRoot}, kNobody, kDaemon, kDaemon, false, Outcome::Saved, ""},
        {"an administrator without the right to act as any owner", {kRoot, true}, kNobody, kDaemon, kDaemon, false,
         Outcome::Refused, "Die Datei " + path.string() + " gehört einem anderen Benutzer"},
        {"the rename refused all the same", {kNobody}, kRoot, kDaemon, kDaemon, true, Outcome::FailedWhole,
         "sampleF.bmp.tavrik-alt kann nicht gelöscht werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(c.folderOwner, fs::perms(01777), c.layoutOwner, c.bitmapOwner, fs::perms(0666));
        const Snapshot before = Snap(dir);
        const std::string out = As(c.actor, [&] {
            FailingFileOps ops;
            if (c.queryLies) ops.stickyFolderAllows = true;
            return GrowAndSave(path, ops);
        });
        switch (c.outcome) {
        case Outcome::Saved:
            EXPECT_EQ(out, "saved\n");
            EXPECT_EQ(ReadBmp(Bmp("F")).width, 43);
            EXPECT_EQ(OwnFilesIn(dir), "");
            break;
        case Outcome::Refused:
            EXPECT_EQ(out.rfind("not saved\n" + std::string(kNotSavedButWhole), 0), 0u) << out;
            EXPECT_NE(out.find(c.named), npos) << out;
            EXPECT_NE(out.find("Anlage speichern unter"), npos) << out;
            EXPECT_EQ(out.find("Prozedur"), npos) << out;  // a plain message, no error report
            EXPECT_EQ(Snap(dir), before) << Names(Snap(dir));
            break;
        case Outcome::FailedWhole:
            EXPECT_EQ(out.rfind("not saved\n" + std::string(kNotSavedButWhole), 0), 0u) << out;
            EXPECT_NE(out.find(c.named), npos) << out;
            for (const fs::path& t : Targets()) EXPECT_EQ(ReadFile(t), before.at(t.filename().string())) << t;
            break;
        }
    }
}

// A save by another user (an administrator) gives every file it replaces
// the replaced file's owner and group, before its permission bits (set-id
// bits included), so that the owner saves again afterwards. Where the system
// refuses the owner, the group alone is tried; a refusal is no failure and
// no message, and the permission bits are set all the same.
TEST_F(SharedFolderTest, ASaveKeepsTheOwnerAndGroupOfTheFilesItReplaces)
{
    // What the system answers a user who is no administrator: he may not
    // give a file away, and may give his own file only a group he is in.
    class PlainUser final : public FailingFileOps {
    public:
        bool inGroup = false;
        std::error_code SetOwner(OwnFile& file, const FileOwner& owner) override
        {
            const std::optional<FileOwner> now = OwnerOf(file);
            if (!now || owner.user != now->user || !inGroup)
                return std::make_error_code(std::errc::operation_not_permitted);
            return FailingFileOps::SetOwner(file, owner);
        }
    };
    struct Case {
        const char* what;
        fs::perms mode;
        std::optional<bool> plainUserInGroup;  // nothing: an administrator
        FileOwner after;
    };
    const Case cases[] = {
        {"by an administrator", fs::perms(0644), std::nullopt, {kDaemon, kDaemon}},
        {"with set-id bits", fs::perms(06754), std::nullopt, {kDaemon, kDaemon}},
        {"by a user in the file's group", fs::perms(0640), true, {kRoot, kDaemon}},
        {"by a user outside it", fs::perms(0600), false, {kRoot, kRoot}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh(kDaemon, fs::perms(0755), kDaemon, kDaemon, c.mode);
        PlainUser plain;
        plain.inGroup = c.plainUserInGroup.value_or(false);
        FileOps& ops = c.plainUserInGroup ? static_cast<FileOps&>(plain) : FileOps::Default();
        EXPECT_EQ(GrowAndSave(path, ops), "saved\n");
        for (const fs::path& t : Targets()) {
            EXPECT_EQ(OwnerOf(t), c.after) << t;
            EXPECT_EQ(fs::symlink_status(t).permissions(), c.mode) << t;
        }
        EXPECT_EQ(OwnFilesIn(dir), "");
        if (c.after.user == kDaemon) {
            EXPECT_EQ(As({kDaemon}, [&] { return GrowAndSave(path); }), "saved\n");
        }
    }
}

}  // namespace
}  // namespace tavrik::test
