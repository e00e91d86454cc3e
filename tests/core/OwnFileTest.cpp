// The program's own files are read only as plain files, never through a
// link, and whatever the system answers reaches the user in German words.

#include "core/Errors.h"
#include "core/OwnFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace tavrik::test {
namespace {

namespace fs = std::filesystem;

// The words of a text, lower case, for comparing them across languages.
std::set<std::string> Words(const std::string& text)
{
    std::set<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!word.empty()) {
            words.insert(word);
            word.clear();
        }
    }
    return words;
}

TEST(CauseText, NamesTheCausesOfFileOperationsInGerman)
{
    using std::errc;
    struct Case {
        std::error_code cause;
        const char* words;
    };
    const Case cases[] = {
        {std::make_error_code(errc::file_exists), "ein Eintrag dieses Namens ist schon vorhanden"},
        {std::make_error_code(errc::no_such_file_or_directory), "Datei oder Ordner nicht vorhanden"},
        {std::make_error_code(errc::permission_denied), "Zugriff verweigert"},
        {std::make_error_code(errc::operation_not_permitted), "Vorgang nicht erlaubt"},
        {std::make_error_code(errc::read_only_file_system), "Datenträger schreibgeschützt"},
        {std::make_error_code(errc::no_space_on_device), "Datenträger voll"},
        {std::make_error_code(errc::filename_too_long), "Dateiname zu lang"},
        {std::make_error_code(errc::is_a_directory), "ein Ordner, keine Datei"},
        {std::make_error_code(errc::too_many_symbolic_link_levels), "eine Verknüpfung, keine Datei"},
        {std::make_error_code(errc::device_or_resource_busy), "von einem anderen Programm belegt"},
        {std::make_error_code(errc::cross_device_link), "auf einem anderen Datenträger"},
        {std::make_error_code(errc::invalid_argument), "vom Dateisystem nicht angenommen"},
        // the system's own numbers mean the same
        {std::error_code(ENOSPC, std::system_category()), "Datenträger voll"},
        {std::error_code(EDQUOT, std::generic_category()), "Speicherkontingent erschöpft"},
        // a cause without words of its own is named by its number
        {std::error_code(EPROTO, std::generic_category()), "Fehler 71 des Systems"},
        {std::make_error_code(std::io_errc::stream), "Fehler 1 des Systems"},
    };
    for (const Case& c : cases) EXPECT_EQ(CauseText(c.cause), c.words) << c.cause.message();

    // whatever the system answers: never the system's English text
    for (int number = 1; number < 134; ++number) {
        const std::error_code ec(number, std::generic_category());
        const std::string text = CauseText(ec);
        ASSERT_FALSE(text.empty()) << number;
        for (const std::string& english : Words(ec.message()))
            EXPECT_EQ(Words(text).count(english), 0u) << number << ": " << text << " / " << ec.message();
    }
}

TEST(CauseText, AFileSystemErrorIsDescribedInGermanWithItsFile)
{
    const fs::filesystem_error e("cannot copy", "/tmp/a.anl3", std::make_error_code(std::errc::permission_denied));
    EXPECT_EQ(ErrorDescriptionOf(e), "Fehler beim Zugriff auf /tmp/a.anl3 (Zugriff verweigert).");
    const std::system_error plain(std::make_error_code(std::errc::no_space_on_device));
    EXPECT_EQ(ErrorDescriptionOf(plain), "Ein Aufruf des Systems ist fehlgeschlagen (Datenträger voll).");
}

// What is read as a file of ours must be one: a plain file, not too large,
// not reached through a link; a pipe put there must not stop the program.
TEST(OwnFile, ReadsOnlyAPlainFileUnderItsOwnName)
{
    TempFolder t;
    const fs::path file = t.Write("liste", "eins\nzwei\n");
    fs::create_directory(t / "ordner");
    fs::create_symlink(file, t / "verweis");
    ASSERT_EQ(::mkfifo((t / "rohr").c_str(), 0600), 0);
    struct Case {
        fs::path path;
        std::size_t maxBytes;
        std::error_code ec;
    };
    const Case cases[] = {
        {file, 100, {}},
        {file, 10, {}},  // exactly as large as allowed
        {file, 9, std::make_error_code(std::errc::file_too_large)},
        {t / "verweis", 100, std::make_error_code(std::errc::too_many_symbolic_link_levels)},
        {t / "ordner", 100, std::make_error_code(std::errc::is_a_directory)},
        {t / "rohr", 100, std::make_error_code(std::errc::invalid_argument)},
        {t / "fehlt", 100, std::make_error_code(std::errc::no_such_file_or_directory)},
    };
    for (const Case& c : cases) {
        std::string text = "alt";
        std::error_code ec;
        EXPECT_EQ(ReadOwnFile(c.path, c.maxBytes, text, ec), !c.ec) << c.path;
        EXPECT_EQ(ec, c.ec) << c.path;
        EXPECT_EQ(text, c.ec ? "" : "eins\nzwei\n") << c.path;
        // opened to be written, the same refusals
        if (c.maxBytes == 100) {
            const auto own = OwnFile::OpenExisting(c.path, ec);
            EXPECT_EQ(own == nullptr, bool(c.ec)) << c.path;
            EXPECT_EQ(ec, c.ec) << c.path;
        }
    }
}

// Reading a file of ours back leaves the place of its next write alone; a
// handle opened only for reading reads the same and writes nothing.
TEST(OwnFile, ReadsBackWhatItWroteAndLocksAgainstAnotherHandle)
{
    TempFolder t;
    std::error_code ec;
    const auto own = OwnFile::Create(t / "liste", ec);
    ASSERT_TRUE(own) << ec.message();
    ASSERT_FALSE(own->Append("eins\n"));
    std::string text;
    ASSERT_FALSE(own->ReadAll(text, 100));
    ASSERT_FALSE(own->Append("zwei\n"));
    ASSERT_FALSE(own->ReadAll(text, 100));
    EXPECT_EQ(text, "eins\nzwei\n");

    const auto reader = OwnFile::OpenExisting(t / "liste", ec, OwnFile::Access::Read);
    ASSERT_TRUE(reader) << ec.message();
    ASSERT_FALSE(reader->ReadAll(text, 100));
    EXPECT_EQ(text, "eins\nzwei\n");
    EXPECT_TRUE(reader->Append("drei\n"));
    EXPECT_TRUE(reader->StillNamed());

    // a shared lock keeps an exclusive one away, and lets it go with its handle
    ASSERT_FALSE(own->Lock(false, false));
    EXPECT_EQ(reader->Lock(true, false), std::errc::resource_unavailable_try_again);
    EXPECT_FALSE(own->Close());
    EXPECT_FALSE(reader->Lock(true, false));
}

}  // namespace
}  // namespace tavrik::test
