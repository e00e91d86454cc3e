#include "track/KeptChild.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "model/Anlage.h"

#include <charconv>

namespace tavrik {

bool CKontaktZielChild::Absorb(const Node& owner, NodePtr& child, const std::string& where, KeptPlace place)
{
    std::int32_t v = 0;
    try {
        v = ToInt32(child->Text());
    } catch (const std::exception&) {
        LogError(FormatMsg("Ungültiges KontaktZiel '%1' in %2.", {child->Text(), where}));
        return false;
    }
    // every target counts, so that the contacts aimed at a second one are
    // not taken for dangling; the second element stays an ordinary child
    if (v >= 1)
        if (CAnlage* doc = owner.Anlage()) doc->RegisterKontaktziel(v);
    if (kept_) return false;
    value_ = v;
    kept_.Absorb(child, place);
    place_ = place;
    return true;
}

bool CKontaktZielChild::Write(XmlOut& parent) const
{
    if (value_ == -1) return true;
    std::string text = DecimalText(value_);
    if (Node* kept = kept_.Get()) {
        kept->SetText(std::move(text));
        return kept_.Write(parent);
    }
    static const std::string kName = "KontaktZiel";
    parent.AppendElement(kName).AppendText(text);
    return true;
}

void CKontaktZielChild::CopyFrom(const CKontaktZielChild& other)
{
    kept_.CopyFrom(other.kept_);
    value_ = other.value_;
}

}  // namespace tavrik
