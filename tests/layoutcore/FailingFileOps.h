#pragma once
// File operations that fail at the n-th step, the way a full disk, a removed
// USB stick or a file locked by another program would: a file being written
// fills the disk after a few bytes, a copy stops half-way, a link is not
// supported, a rename, a delete, a sync, a new owner or new permission bits
// are refused. Every other step runs on the real file system. With `killAt`,
// the process ends at that step instead (SIGKILL), as a crash or a power
// failure would end it.
//
//   FailingFileOps ops;
//   files.Bitmaps().SetFileOps(ops);
//   ops.failAt = 3;              // the third create/sync/copy/rename/remove fails
//   EXPECT_FALSE(files.SaveFiles(doc));

#include "layoutcore/files/FileOps.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

namespace tavrik::test {

class FailingFileOps : public FileOps {
public:
    int failAt = 0;  // 1-based number of the step that fails; 0: none
    int killAt = 0;  // 1-based number of the step before which the process is killed; 0: none
    std::string failOn;  // the first step whose description begins so fails ("Sync gF.bmp.001")
    // Whether bytes are forced to the disk. A killed process loses nothing
    // the system has; only a power failure would, and no test can cause
    // one: tests that kill at every step leave it off and run far faster.
    bool durable = true;
    std::optional<std::errc> failWith;  // the cause a failing sync, copy, rename or delete gives
    int steps = 0;   // steps counted so far
    std::vector<std::string> log;  // "Create x", "Rename a -> b", ...

    std::unique_ptr<OwnFile> Create(const std::filesystem::path& p, std::error_code& ec,
                                    const OwnFile::Announce& announce = {}) override
    {
        const bool fail = Tick("Create " + p.filename().string());
        std::unique_ptr<OwnFile> f = FileOps::Create(p, ec, announce);
        // the disk fills up after a few bytes
        if (fail && f) f->LimitBytes(60);
        return f;
    }
    std::error_code Sync(OwnFile& file) override
    {
        if (Tick("Sync " + file.Path().filename().string()))
            return std::make_error_code(failWith.value_or(std::errc::io_error));
        return durable ? FileOps::Sync(file) : file.Flush();
    }
    std::error_code SyncFolder(const std::filesystem::path& folder) override
    {
        if (Tick("SyncFolder " + folder.filename().string()))
            return std::make_error_code(failWith.value_or(std::errc::io_error));
        return durable ? FileOps::SyncFolder(folder) : std::error_code();
    }
    std::error_code Overwrite(OwnFile& file, std::string_view bytes) override
    {
        if (Tick("Overwrite " + file.Path().filename().string()))
            return std::make_error_code(failWith.value_or(std::errc::no_space_on_device));
        return file.Overwrite(bytes, durable);
    }
    std::error_code Append(OwnFile& file, std::string_view bytes) override
    {
        if (Tick("Append " + file.Path().filename().string()))
            return std::make_error_code(failWith.value_or(std::errc::no_space_on_device));
        return file.Append(bytes, durable);
    }
    std::error_code Copy(const std::filesystem::path& from, const std::filesystem::path& to,
                         const OwnFile::Announce& announce = {}) override
    {
        if (Tick("Copy " + from.filename().string() + " -> " + to.filename().string())) {
            // half of the file arrives, then the disk is full
            std::error_code size;
            const auto half = std::filesystem::file_size(from, size) / 2;
            const std::error_code ec = FileOps::Copy(from, to, [&](OwnFile& f) -> std::error_code {
                f.LimitBytes(half);
                return announce ? announce(f) : std::error_code();
            });
            if (ec && ec != std::errc::no_space_on_device) return ec;
            return std::make_error_code(failWith.value_or(std::errc::no_space_on_device));
        }
        return FileOps::Copy(from, to, announce);
    }
    std::error_code Link(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        // a file system without hard links: the caller copies instead
        if (Tick("Link " + from.filename().string() + " -> " + to.filename().string()))
            return std::make_error_code(std::errc::operation_not_supported);
        return FileOps::Link(from, to);
    }
    std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        if (Tick("Rename " + from.filename().string() + " -> " + to.filename().string()))
            return std::make_error_code(failWith.value_or(std::errc::permission_denied));
        return FileOps::Rename(from, to);
    }
    std::error_code MoveAside(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        if (Tick("MoveAside " + from.filename().string() + " -> " + to.filename().string()))
            return std::make_error_code(failWith.value_or(std::errc::permission_denied));
        return FileOps::MoveAside(from, to);
    }
    std::error_code Remove(const std::filesystem::path& p) override
    {
        if (Tick("Remove " + p.filename().string()))
            return std::make_error_code(failWith.value_or(std::errc::permission_denied));
        return FileOps::Remove(p);
    }

    std::error_code SetPermissions(OwnFile& file, std::filesystem::perms bits) override
    {
        // a file of another owner, a file system without permission bits
        if (Tick("SetPermissions " + file.Path().filename().string()))
            return std::make_error_code(failWith.value_or(std::errc::operation_not_permitted));
        return FileOps::SetPermissions(file, bits);
    }

    std::error_code SetOwner(OwnFile& file, const FileOwner& owner) override
    {
        // a user who may not give a file away or a group he is not in
        if (Tick("SetOwner " + file.Path().filename().string()))
            return std::make_error_code(failWith.value_or(std::errc::operation_not_permitted));
        return FileOps::SetOwner(file, owner);
    }

    // What the sticky-folder query answers instead of the system's rules
    // (nothing: those rules), to reach the renames those rules would refuse.
    std::optional<bool> stickyFolderAllows;
    bool StickyFolderAllows(const std::filesystem::path& p) override
    {
        return stickyFolderAllows ? *stickyFolderAllows : FileOps::StickyFolderAllows(p);
    }

    void Reset(int failAtStep = 0)
    {
        failAt = failAtStep;
        failOn.clear();
        steps = 0;
        log.clear();
    }

private:
    bool Tick(std::string what)
    {
        ++steps;
        if (steps == killAt) std::raise(SIGKILL);
        const bool named = !failOn.empty() && what.rfind(failOn, 0) == 0;
        if (named) failOn.clear();
        log.push_back(std::move(what));
        return steps == failAt || named;
    }
};

}  // namespace tavrik::test
