#pragma once
// File operations that fail at the n-th step, the way a full disk, a removed
// USB stick or a file locked by another program would: a file being written
// stops after a few bytes, a copy stops half-way, a link is not supported, a
// rename or a delete is refused. Every other step runs on the real file
// system. With `killAt`, the process ends at that step instead (SIGKILL), as
// a crash or a power failure would end it.
//
//   FailingFileOps ops;
//   bitmaps.SetFileOps(ops);
//   ops.failAt = 3;              // the third create/sync/copy/rename/remove fails
//   EXPECT_FALSE(bitmaps.Save());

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
    std::optional<std::errc> failWith;  // the cause a failing sync, copy, rename or delete gives
    int steps = 0;   // steps counted so far
    std::vector<std::string> log;  // "Create x", "Rename a -> b", ...

    std::unique_ptr<std::ostream> Create(const std::filesystem::path& p) override
    {
        // a name that exists is refused as the real operation refuses it
        if (Tick("Create " + p.filename().string()) && !Exists(p)) return std::make_unique<CutOffStream>(p, 60);
        return FileOps::Create(p);
    }
    std::error_code Sync(const std::filesystem::path& p) override
    {
        if (Tick("Sync " + p.filename().string())) return std::make_error_code(failWith.value_or(std::errc::io_error));
        return FileOps::Sync(p);
    }
    std::error_code Copy(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        if (Tick("Copy " + from.filename().string() + " -> " + to.filename().string()) && !Exists(to)) {
            // half of the file arrives
            std::ifstream in(from, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::ofstream out(to, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
            return std::make_error_code(failWith.value_or(std::errc::no_space_on_device));
        }
        return FileOps::Copy(from, to);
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
    std::error_code Remove(const std::filesystem::path& p) override
    {
        if (Tick("Remove " + p.filename().string()))
            return std::make_error_code(failWith.value_or(std::errc::permission_denied));
        return FileOps::Remove(p);
    }

    void Reset(int failAtStep = 0)
    {
        failAt = failAtStep;
        steps = 0;
        log.clear();
    }

private:
    bool Tick(std::string what)
    {
        ++steps;
        if (steps == killAt) std::raise(SIGKILL);
        log.push_back(std::move(what));
        return steps == failAt;
    }

    // Writes the first `limit` bytes to the file, then refuses.
    class CutOffBuf final : public std::streambuf {
    public:
        CutOffBuf(const std::filesystem::path& p, std::size_t limit) : left_(limit)
        {
            file_.open(p, std::ios::out | std::ios::binary | std::ios::trunc);
        }

    protected:
        int_type overflow(int_type c) override
        {
            if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
            char ch = traits_type::to_char_type(c);
            return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
        }
        std::streamsize xsputn(const char* s, std::streamsize n) override
        {
            const auto m = std::min<std::streamsize>(n, static_cast<std::streamsize>(left_));
            file_.sputn(s, m);
            left_ -= static_cast<std::size_t>(m);
            return m;
        }
        int sync() override { return file_.pubsync(); }

    private:
        std::filebuf file_;
        std::size_t left_;
    };

    class CutOffStream final : public std::ostream {
    public:
        CutOffStream(const std::filesystem::path& p, std::size_t limit) : std::ostream(nullptr), buf_(p, limit)
        {
            rdbuf(&buf_);
        }

    private:
        CutOffBuf buf_;
    };
};

}  // namespace tavrik::test
