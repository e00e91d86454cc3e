#pragma once
// CTransformCheck: whether the selection may be moved or turned now, decided
// before anything changes (the move and rotate dialogs and the drag ask it
// before they act). The window owns one: it remembers that the user agreed
// to leave objects without a known position where they are, so that the
// question comes once per window.

#include <cstdint>

namespace tavrik {

class CLayoutDocument;

enum class SelectionTransform : std::uint8_t { Move, Rotate };

class CTransformCheck {
public:
    // - refused, with a message saying how many objects and why, when a
    //   selected object that would move belongs to a collector group (an
    //   immovable, its collectors and their tracks) with a track without a
    //   known position: it would be torn from what stays behind;
    // - else, once per window while the layout holds tracks, immovables or
    //   goods without a known position, the question whether to go on
    //   although those stay where they are (No: false, asked again next time).
    // Nothing of the document changes either way; an empty selection is
    // never refused.
    bool MayTransform(const CLayoutDocument& doc, SelectionTransform kind);

private:
    // The question about objects without a known position was answered Yes.
    bool unplacedStayConfirmed_ = false;
};

}  // namespace tavrik
