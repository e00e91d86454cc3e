/*
 * Checks the file helpers, the INI reader, the registry file and the text encodings, using real
 * files in a TempFolder and byte strings held in memory. Path lookups are expected to ignore the
 * case of each path part, and listings to sort without case. A failed read fills a
 * std::error_code, which FileReadProblem turns into a German sentence. INI and registry values are
 * found by the first matching section and key, with names compared without case. Each test builds
 * its own TempFolder.
 */
#include "core/Encoding.h"
#include "core/Files.h"
#include "core/Ini.h"
#include "core/RegistryFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tavrik;

using tavrik::test::TempFolder;

TEST(Files, PathsAreFoundWhateverTheCaseOfTheirNames)
{
    TempFolder t;
    // Names are written in mixed case, so the lookups below only pass if every path part is
    // matched without case. The hidden file and the empty folder give the negative cases.
    t.Write("Res/GLEISE/Weiche.DEF", "x");
    t.Write("Res/.hidden", "x");
    fs::create_directories(t.Path() / "Res/Leer");
    EXPECT_TRUE(FileExists(t.Path() / "res/gleise/weiche.def"));
    // A wildcard in the last part counts as found when any file in that folder matches it.
    EXPECT_TRUE(FileExists(t.Path() / "Res/Gleise/*.def"));
    EXPECT_FALSE(FileExists(t.Path() / "Res/Gleise"));  // a folder is no file
    // A name starting with a dot is expected not to be found, even though it is on disk.
    EXPECT_FALSE(FileExists(t.Path() / "Res/.hidden"));
    EXPECT_FALSE(FileExists(t.Path() / "Res/Nichts/x.def"));
    EXPECT_TRUE(DirExists(t.Path() / "RES/leer"));
    EXPECT_TRUE(DirExists(t.Path() / "Res/Gleise/Weiche.def"));  // a file of that name counts
    EXPECT_FALSE(DirExists(t.Path() / "Res/Fehlt"));
    // ResolveNoCase returns an optional path whose parts carry the case stored on disk, so the
    // last part comes back as Weiche.DEF.
    auto resolved = ResolveNoCase(t.Path() / "res/gleise/WEICHE.def");
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->filename(), "Weiche.DEF");
    // JoinStoredName takes a backslash-separated stored name with a leading backslash, appends it
    // to the folder and resolves case the same way.
    EXPECT_EQ(JoinStoredName(t.Path(), "\\res\\GLEISE\\weiche.def").filename(), "Weiche.DEF");
}

TEST(Files, ListingIsInNameOrderWithoutCase)
{
    TempFolder t;
    for (const char* n : {"b.def", "A.DEF", "c.txt", "C.def", "a2.Def"}) t.Write(n, "");
    // Only names matching *.def without case are listed, so c.txt drops out. The order compares
    // names case-insensitively: A.DEF sorts before a2.Def, and b.def sorts before C.def.
    auto list = ListDirectory(t.Path(), "*.def");
    std::vector<std::string> names;
    for (const auto& p : list) names.push_back(p.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"A.DEF", "a2.Def", "b.def", "C.def"}));
    // The ? matches one character and matching ignores case. The pattern *.def must match the
    // whole name, so a trailing x fails. The pattern *.* also matches a name with no dot.
    EXPECT_TRUE(WildcardMatch("w?iche.*", "WEICHE.def"));
    EXPECT_FALSE(WildcardMatch("*.def", "x.defx"));
    EXPECT_TRUE(WildcardMatch("*.*", "ohnepunkt"));
}

TEST(Files, StoredNameHelpers)
{
    std::string dir, file;
    // SplitPath cuts at the backslash and leaves that backslash at the front of the file part.
    // With no backslash, the directory is empty and the whole text is the file.
    SplitPath("C:\\A\\b.anl3", dir, file);
    EXPECT_EQ(dir, "C:\\A");
    EXPECT_EQ(file, "\\b.anl3");
    SplitPath("ohne", dir, file);
    EXPECT_EQ(dir, "");
    EXPECT_EQ(file, "ohne");
    // A dot in a folder name still counts, so C:\a.b\c becomes C:\a. A name without a dot comes
    // back unchanged.
    EXPECT_EQ(StripExtension("C:\\Anlagen\\Test.anl3"), "C:\\Anlagen\\Test");
    EXPECT_EQ(StripExtension("Test"), "Test");
    EXPECT_EQ(StripExtension("C:\\a.b\\c"), "C:\\a");
    // StrArrayContains compares with case, so gleis does not match Gleis. An empty list holds
    // nothing.
    EXPECT_FALSE(StrArrayContains({"Gleis", "Kontakt"}, "gleis"));
    EXPECT_TRUE(StrArrayContains({"Gleis", "Kontakt"}, "Kontakt"));
    EXPECT_FALSE(StrArrayContains({}, "x"));
}

TEST(Files, AFileThatCannotBeReadSaysWhy)
{
    TempFolder t;
    t.Write("da.anl3", "<A/>");
    t.Write("Ordner/x", "");
    std::string bytes;
    std::error_code ec;
    // On success ReadFileBytes returns true and fills bytes with the whole file.
    EXPECT_TRUE(ReadFileBytes(t.Path() / "da.anl3", bytes, ec));
    EXPECT_EQ(bytes, "<A/>");
    struct Case {
        fs::path path;
        std::errc code;
        const char* says;
    };
    // Each failing path must make ReadFileBytes return false and set ec to the listed errc.
    // FileReadProblem must then produce a sentence containing the listed phrase.
    const Case cases[] = {
        {t.Path() / "fehlt.anl3", std::errc::no_such_file_or_directory, "gibt es nicht"},
        {t.Path() / "Ordner", std::errc::is_a_directory, "ist ein Ordner"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadFileBytes(c.path, bytes, ec)) << c.path;
        EXPECT_EQ(ec, std::make_error_code(c.code)) << c.path;
        EXPECT_NE(FileReadProblem(c.path, ec).find(c.says), std::string::npos) << FileReadProblem(c.path, ec);
    }
    // root reads everything, so the missing permission is shown by its sentence
    EXPECT_EQ(FileReadProblem("x", std::make_error_code(std::errc::permission_denied)),
              "Die Datei x darf nicht gelesen werden (fehlende Berechtigung).");
    // With every permission removed, the read still succeeds for root. The denial is therefore
    // only checked once a plain ifstream confirms the file cannot be opened.
    fs::permissions(t.Path() / "da.anl3", fs::perms::none);
    if (!std::ifstream(t.Path() / "da.anl3")) {
        EXPECT_FALSE(ReadFileBytes(t.Path() / "da.anl3", bytes, ec));
        EXPECT_EQ(ec, std::make_error_code(std::errc::permission_denied));
    }
}

TEST(Ini, ReadsLikeTheWindowsProfileFunctions)
{
    // Section and key names vary in case and carry spaces, and the gleisstil section appears twice
    // with ID_CODE twice in it. Values are wrapped in double or single quotes, end in CRLF and
    // contain non-ASCII bytes.
    const std::string ini =
        "; comment\r\n"
        "[Other]\r\nID_CODE=1\r\n"
        "[ gleisstil ]\r\n"
        "  id_code = \"42\" \r\n"
        "ID_CODE=43\r\n"
        "Name='Gr\xFCn \x80'\r\n"
        "Leer=\r\n"
        "[GLEISSTIL]\r\nExtra=spät\r\n";
    // Spaces around the key and value and the double quotes are stripped from the value.
    EXPECT_EQ(GetIniValueFromBytes("GleisStil", "ID_CODE", ini), "42");  // first match wins
    // Single quotes are removed the same way.
    EXPECT_EQ(GetIniValueFromBytes("gleisstil", "name", ini), "Grün €");  // Windows-1252
    EXPECT_EQ(GetIniValueFromBytes("GleisStil", "Leer", ini), "");
    EXPECT_EQ(GetIniValueFromBytes("GleisStil", "Extra", ini), "");  // only the first section counts
    EXPECT_EQ(GetIniValueFromBytes("Fehlt", "ID_CODE", ini), "");
    // Values are capped at 511 bytes, so a 600-character value comes back 511 characters long.
    std::string longValue = "[S]\nK=" + std::string(600, 'x') + "\n";
    EXPECT_EQ(GetIniValueFromBytes("S", "K", longValue).size(), 511u);

    TempFolder t;
    t.Write("Stil.DEF", ini);
    // Stil.DEF is found although stil.def is asked for. A missing file yields an empty string.
    EXPECT_EQ(GetIniValue("GleisStil", "ID_CODE", t.Path() / "stil.def"), "42");
    EXPECT_EQ(GetIniValue("GleisStil", "ID_CODE", t.Path() / "fehlt.def"), "");
}

TEST(Ini, AByteOrderMarkMakesTheFileUtf8)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* value;
    };
    // Only a leading UTF-8 byte-order mark switches decoding to UTF-8. Without it every byte is
    // read as Windows-1252, so two UTF-8 bytes become two characters.
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF[GleisStil]\nName=Landstra\xC3\x9F" "e\n", "Landstraße"},
        {"Windows-1252 without a mark", "[GleisStil]\nName=Landstra\xDF" "e\n", "Landstraße"},
        {"UTF-8 bytes without a mark are read as Windows-1252", "[GleisStil]\nName=\xC3\x9F\n", "ÃŸ"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetIniValueFromBytes("GleisStil", "Name", c.bytes), c.value) << c.what;
    // cut to 511 bytes, but never in the middle of a character
    std::string longValue = "\xEF\xBB\xBF[S]\nK=" + std::string(510, 'a') + "\xC3\xA4\n";
    EXPECT_EQ(GetIniValueFromBytes("S", "K", longValue), std::string(510, 'a'));
}

TEST(RegistryFile, TypedValuesUnderTheSimulatorKey)
{
    TempFolder t;
    // Each section names a root and a key path, and each value carries a type prefix: sz: for
    // text, dword: for a number. dword:20000 must read back as 20000, so the digits are decimal.
    t.Write("registry.ini",
            "[HKEY_CLASSES_ROOT\\Software\\Dravenholt\\Morvex]\n"
            "Directory=sz:/opt/vantrel\n"
            "resbase=sz:/opt/vantrel/res\n"
            "SLD_HoeheMax=dword:20000\n"
            "Kaputt=dword:abc\n"
            "Spiele=sz:D:\\0_Spiele\\Vantrel\\n\n"
            "[HKCU\\Other]\nDirectory=sz:/falsch\n");
    RegistryFile reg(t.Path() / "registry.ini");
    auto dir = reg.Query(RegRoot::ClassesRoot, "Software\\Dravenholt\\Morvex", "Directory");
    ASSERT_TRUE(dir);
    EXPECT_EQ(dir->kind, RegValue::Kind::Text);
    EXPECT_EQ(dir->text, "/opt/vantrel");
    // Key path and value name are both matched without case.
    EXPECT_EQ(reg.Query(RegRoot::ClassesRoot, "software\\dravenholt\\morvex", "ResBase")->text, "/opt/vantrel/res");
    auto max = reg.Query(RegRoot::ClassesRoot, "Software\\Dravenholt\\Morvex", "SLD_HoeheMax");
    EXPECT_EQ(max->kind, RegValue::Kind::Dword);
    EXPECT_EQ(max->dword, 20000u);
    // A dword whose digits do not parse is kept, but reported as Kind::Other.
    EXPECT_EQ(reg.Query(RegRoot::ClassesRoot, "Software\\Dravenholt\\Morvex", "Kaputt")->kind, RegValue::Kind::Other);
    // An absent value name gives an empty optional.
    EXPECT_FALSE(reg.Query(RegRoot::ClassesRoot, "Software\\Dravenholt\\Morvex", "Fehlt"));
    // The short root HKCU is read as RegRoot::CurrentUser.
    EXPECT_EQ(reg.Query(RegRoot::CurrentUser, "Other", "Directory")->text, "/falsch");
    // taken literally: no escapes
    EXPECT_EQ(reg.Query(RegRoot::ClassesRoot, "Software\\Dravenholt\\Morvex", "Spiele")->text,
              "D:\\0_Spiele\\Vantrel\\n");
    // A missing file behaves as an empty registry rather than failing on construction.
    RegistryFile none(t.Path() / "nicht-da.ini");
    EXPECT_FALSE(none.Query(RegRoot::ClassesRoot, "Software\\Dravenholt\\Morvex", "Directory"));
}

TEST(RegistryFile, TheProgramReadsTheRegistryOfItsPlatform)
{
#ifdef _WIN32
    // SystemRegistry returns a base-class reference. On Windows it must be the native registry,
    // elsewhere a RegistryFile.
    EXPECT_NE(dynamic_cast<WindowsRegistry*>(&SystemRegistry()), nullptr);
#else
    EXPECT_NE(dynamic_cast<RegistryFile*>(&SystemRegistry()), nullptr);
#endif
}

TEST(Encoding, SingleByteEncodingsRoundTrip)
{
    // Latin1ToUtf8 maps each byte to the code point of the same value. Windows-1252 differs in the
    // 0x80–0x9F range.
    EXPECT_EQ(Latin1ToUtf8("\xE4\xF6\xFC\xDF"), "äöüß");
    EXPECT_EQ(Windows1252ToUtf8("\x80\x84\x93"), "€„“");
    // The euro sign has a byte in Windows-1252 but none in Latin-1, where EncodeSingleByte gives
    // nothing.
    EXPECT_EQ(EncodeSingleByte(U'€', TextEncoding::Windows1252), 0x80);
    EXPECT_FALSE(EncodeSingleByte(U'€', TextEncoding::Latin1));
    EXPECT_EQ(EncodeSingleByte(U'ä', TextEncoding::Latin1), 0xE4);
    // Every one of the 256 bytes must decode to UTF-8 and encode back to itself. This includes the
    // bytes that Windows-1252 leaves unassigned.
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        std::string utf8 = Windows1252ToUtf8(one);
        std::size_t pos = 0;
        EXPECT_EQ(EncodeSingleByte(NextCodePoint(utf8, pos), TextEncoding::Windows1252), b) << b;
    }
    // FindInvalidUtf8 returns the offset where the bad sequence starts: 2 for a truncated
    // sequence, 1 for an overlong form, 0 for an encoded surrogate. Valid text gives npos.
    EXPECT_EQ(FindInvalidUtf8("gültig"), std::string_view::npos);
    EXPECT_EQ(FindInvalidUtf8("ab\xC3"), 2u);
    EXPECT_EQ(FindInvalidUtf8("a\xC0\x80"), 1u);       // overlong
    EXPECT_EQ(FindInvalidUtf8("\xED\xA0\x80"), 0u);    // surrogate
    // CountUtf8Chars counts the characters within the first n bytes. The first three bytes of äbc
    // hold ä (two bytes) and b.
    EXPECT_EQ(CountUtf8Chars("äbc", 3), 2u);
    // EncodingFromName trims spaces and gives an empty optional for names it does not know.
    EXPECT_EQ(EncodingFromName(" ISO-8859-1 "), TextEncoding::Latin1);
    EXPECT_EQ(EncodingFromName("Windows-1252"), TextEncoding::Windows1252);
    EXPECT_FALSE(EncodingFromName("UTF-16"));
}
