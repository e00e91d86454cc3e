#include "bench/LayoutSession.h"

#include "core/Errors.h"
#include "core/StringPack.h"
#include "model/Chapters.h"

namespace tavrik::bench {

LayoutSession::LayoutSession() : scope_(&collected_, nullptr, nullptr, nullptr, &collected_)
{
    if (!PoolsExist()) {
        CreatePools();
        ownPools_ = true;
    }
    LoadAborted() = false;
}

LayoutSession::~LayoutSession()
{
    // the tree first: nodes give their registrations back to the pools' users
    if (doc_) doc_->Clear();
    doc_.reset();
    form_.ResetLayoutData();
    if (ownPools_) ReleasePools();
}

bool LayoutSession::Load(std::string bytes)
{
    if (doc_) doc_->Clear();
    form_.ResetLayoutData();
    doc_ = std::make_unique<CAnlage>();
    doc_->SetFormAnlage(&form_);
    return Finish(ReadAnlage(*doc_, std::move(bytes)));
}

bool LayoutSession::LoadFile(const std::filesystem::path& file)
{
    if (doc_) doc_->Clear();
    form_.ResetLayoutData();
    doc_ = std::make_unique<CAnlage>();
    doc_->SetFormAnlage(&form_);
    return Finish(ReadAnlageFile(*doc_, file));
}

bool LayoutSession::Finish(const ReadResult& r)
{
    if (r.parseError) problems_.push_back(XmlParseErrorReport(*r.parseError));
    if (!r.ok) return false;
    ChecksAfterLoading();
    return !collected_.hasError;
}

// What the layout window checks once a layout has loaded, as far as those
// checks live in the model; the window core's own checks run where a
// FormAnlageCore opens the layout (the fuzzer does).
void LayoutSession::ChecksAfterLoading()
{
    for (std::string note = form_.Chapters().NextMissing(); !note.empty(); note = form_.Chapters().NextMissing())
        collected_.ErrLog(note, false);
}

bool LayoutSession::Save(std::string& bytes)
{
    if (!doc_) return false;
    std::string why;
    if (WriteAnlage(*doc_, bytes, &why)) return true;
    problems_.push_back("Die Anlage wurde NICHT gespeichert!! " + why);
    return false;
}

bool LayoutSession::SaveFile(const std::filesystem::path& file)
{
    if (!doc_) return false;
    std::string why;
    try {
        if (SaveAnlageFile(*doc_, file, &why)) return true;
    } catch (const std::exception& e) {
        why = ErrorDescriptionOf(e);
    }
    problems_.push_back("Die Anlage wurde NICHT gespeichert!! " + why);
    return false;
}

std::vector<std::string> LayoutSession::Problems() const
{
    std::vector<std::string> all = collected_.lines;
    all.insert(all.end(), problems_.begin(), problems_.end());
    return all;
}

}  // namespace tavrik::bench
