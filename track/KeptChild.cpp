#include "track/KeptChild.h"

#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/NumberText.h"
#include "model/Anlage.h"

#include <charconv>

namespace tavrik {

bool CKontaktZielChild::Absorb(const Node& owner, NodePtr& child, const std::string& where)
{
    if (kept_) return false;
    std::int32_t v = 0;
    try {
        v = ToInt32(child->Text());
    } catch (const std::exception&) {
        LogError(FormatMsg("Ungültiges KontaktZiel '%1' in %2.", {child->Text(), where}));
        return false;
    }
    value_ = v;
    if (v >= 1)
        if (CAnlage* doc = owner.Anlage()) doc->RegisterKontaktziel(v);
    kept_.Absorb(child);
    return true;
}

bool CKontaktZielChild::Write(XmlOut& parent)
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
