#include "core/StringPack.h"

#include "core/Errors.h"

namespace tavrik {

std::int32_t CStringPack::PutString(std::string_view text)
{
    auto it = index_.find(text);
    if (it != index_.end()) return it->second;
    texts_.emplace_back(text);
    std::int32_t pos = static_cast<std::int32_t>(texts_.size());
    index_.emplace(texts_.back(), pos);
    return pos;
}

const std::string& CStringPack::GetString(std::int32_t index) const
{
    static const std::string unknown = "? ? ?";
    if (index < 1 || index > Count()) return unknown;
    return texts_[static_cast<std::size_t>(index - 1)];
}

std::int32_t CStringPack::GetIndex(std::string_view text) const
{
    auto it = index_.find(text);
    return it == index_.end() ? 0 : it->second;
}

std::int32_t CFilenamePack::PutString(std::string_view path)
{
    std::int32_t folder = 0, file = 0;
    std::size_t bs = path.rfind('\\');
    std::string_view rest = path;
    if (bs != std::string_view::npos) {
        folder = folders_.PutString(path.substr(0, bs + 1));
        rest = path.substr(bs + 1);
    }
    if (!rest.empty()) file = files_.PutString(rest);
    if (folder > 32767 || file > 65535) throw TavrikError(err::Overflow);
    return folder * 65536 + file;
}

std::string CFilenamePack::GetString(std::int32_t packed) const
{
    std::int32_t folder = packed / 65536;
    std::int32_t file = packed & 0xFFFF;
    std::string out;
    if (folder >= 1 && folder <= folders_.Count()) out += folders_.GetString(folder);
    if (file >= 1 && file <= files_.Count()) out += files_.GetString(file);
    return out;
}

namespace {
std::unique_ptr<Pools>& PoolsHolder()
{
    static std::unique_ptr<Pools> pools;
    return pools;
}
}  // namespace

std::array<std::int32_t, 5> giGleisKind = {0, 0, 0, 0, 0};

Pools& CurrentPools()
{
    auto& p = PoolsHolder();
    if (!p) throw TavrikError(err::ObjectNotSet);
    return *p;
}

bool PoolsExist() noexcept { return PoolsHolder() != nullptr; }

void RegisterGleisKinds()
{
    for (std::size_t i = 0; i < kGleisKindClsids.size(); ++i)
        giGleisKind[i + 1] = ClsidPack().PutString(kGleisKindClsids[i]);
}

void CreatePools()
{
    PoolsHolder() = std::make_unique<Pools>();
    RegisterGleisKinds();
}

void ReleasePools() { PoolsHolder().reset(); }

}  // namespace tavrik
