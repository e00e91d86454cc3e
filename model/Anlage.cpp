/*
 * Keeps the layout document's file-format version and forwards what its elements report while they
 * are read. Contact targets and found sections reach the layout window only while one is set with
 * SetFormAnlage. The window-value origin is kept per attribute name as a weak reference. Clear
 * tears the tree down and cuts the links to the root and the window.
 */
#include "model/Anlage.h"

#include "model/Chapters.h"
#include "model/FormAnlage.h"

namespace tavrik {

std::size_t CAnlVersion::PositionOf(std::string_view v)
{
    for (std::size_t i = 0; i < kVersions.size(); ++i)
        if (kVersions[i] == v) return i;
    return 0;
}

void CAnlVersion::SetVersion(std::string_view v)
{
    std::size_t p = PositionOf(v);
    // Only a higher position is taken. With "4" current (position 3), SetVersion("2.4x") (position
    // 1) leaves it at "4". An unknown text maps to 0 and never changes anything.
    if (p > current_) current_ = p;
}

bool CAnlVersion::VersionOrLater(std::string_view v) const { return current_ >= PositionOf(v); }

CAnlage::CAnlage() : root_(std::make_shared<CNodeRoot>()) { root_->SetAnlage(this); }

CAnlage::~CAnlage() { Clear(); }

void CAnlage::RegisterKontaktziel(std::int32_t id)
{
    if (form_) form_->RegisterKontaktziel(id);
}

void CAnlage::FoundChapter(std::string_view chapter, std::int32_t id)
{
    if (form_) form_->Chapters().FoundChapter(chapter, id);
}

void CAnlage::SetWindowValueFrom(std::string_view attribute, const Node& element)
{
    // weak: an element torn down (or another made at its address) gives nothing
    windowValueFrom_.insert_or_assign(std::string(attribute), element.weak_from_this());
}

bool CAnlage::WindowValueFrom(std::string_view attribute, const Node& element) const
{
    const auto it = windowValueFrom_.find(attribute);
    // The answer is True only while the registered element still lives and is this very node. An
    // expired reference locks to null, which matches no element.
    return it != windowValueFrom_.end() && it->second.lock().get() == &element;
}

NodePtr CAnlage::DocumentElement() const
{
    if (!root_ || !root_->SubNodes() || root_->SubNodes()->Count() == 0) return nullptr;
    return root_->SubNodes()->Item(0);
}

void CAnlage::Clear()
{
    if (!root_) return;
    root_->Clear();
    // The root is detached from the document before it is dropped, so nothing can reach the
    // document through it afterwards.
    root_->SetAnlage(nullptr);
    root_.reset();
    form_ = nullptr;
}

}  // namespace tavrik
