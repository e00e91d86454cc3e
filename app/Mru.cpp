/*
 * Holds the recently-used list in files_ and mirrors it to the keys MruFile1..9 of section
 * "Settings". LoadMru reads the keys once, when Mru() first creates the single instance; Add
 * reorders the list and saves it at once.
 */
#include "app/Mru.h"

#include "core/Settings.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace tavrik {

namespace {

constexpr const char* kSection = "Settings";
// Passed to GetReg as the default, so an absent key reads back as this marker.
constexpr const char* kNoEntry = "##NoEntry##";

bool IsFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

std::unique_ptr<CMru>& Holder()
{
    static std::unique_ptr<CMru> mru;
    return mru;
}

}  // namespace

CMru::CMru() { LoadMru(); }

std::string CMru::KeyName(int position) { return "MruFile" + std::to_string(position); }

void CMru::LoadMru()
{
    bool changed = false;
    for (int i = 1; i <= kMaxCount; ++i) {
        const std::string text = GetReg(kSection, KeyName(i), kNoEntry);
        if (text == kNoEntry) break;  // the list ends at the first missing key
        if (IsFile(text))
            files_.push_back(text);
        else
            changed = true;
    }
    // Writing back closes the gaps: with keys 1..3 and file 2 gone, the list becomes keys 1..2 and
    // key 3 is deleted.
    if (changed) SaveMru();
}

void CMru::Add(const std::string& path)
{
    files_.insert(files_.begin(), path);
    // The search starts at index 1 so that the entry just inserted stays: [a,b,c] with Add("b")
    // becomes [b,a,b,c] and then [b,a,c].
    files_.erase(std::remove(files_.begin() + 1, files_.end(), path), files_.end());
    if (files_.size() > static_cast<std::size_t>(kMaxCount)) files_.resize(kMaxCount);
    SaveMru();
}

std::string CMru::Item(std::int16_t position) const
{
    if (position < 1 || position > Count()) return {};
    return files_[static_cast<std::size_t>(position - 1)];
}

void CMru::SaveMru()
{
    int i = 1;
    for (const std::string& f : files_) SaveReg(kSection, KeyName(i++), f);
    for (; i <= kMaxCount; ++i) DeleteReg(kSection, KeyName(i));
}

CMru& Mru()
{
    if (!Holder()) Holder() = std::make_unique<CMru>();
    return *Holder();
}

void ResetMru() { Holder().reset(); }

}  // namespace tavrik
