/*
 * Creates a folder with a unique name under the system temporary directory, writes test files into
 * it through Write, and on destruction adds owner permissions to every entry it can reach before
 * deleting the whole tree. Teardown errors go to an error code, so the destructor does not throw,
 * while a failed creation or write throws std::runtime_error.
 */
#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace tavrik::test {

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    std::string name = (fs::temp_directory_path() / "tavrik-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer in place, so afterwards name holds the
    // path of the folder it created.
    if (!::mkdtemp(name.data())) throw std::runtime_error("no temporary folder under " + name);
    path_ = name;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // read-only files and folders made by a test must not stay behind
    for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

fs::path TempFolder::Write(const fs::path& rel, std::string_view bytes) const
{
    const fs::path file = path_ / rel;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
    return file;
}

}  // namespace tavrik::test
