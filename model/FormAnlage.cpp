/*
 * Builds and resets the data part of the layout window's services, which keeps per-layout
 * registrations that must start empty for each layout.
 */
#include "model/FormAnlage.h"

#include "model/Chapters.h"

namespace tavrik {

FormAnlageData::FormAnlageData() : chapters_(std::make_unique<CChapters>()) {}

FormAnlageData::~FormAnlageData() = default;

void FormAnlageData::ResetLayoutData()
{
    gleissysteme_.Clear();
    kollektors_.Clear();
    immoSammlungen_.Clear();
    fuhrparks_.Clear();
    ladeGueter_.reset();
    kameras_.reset();
    extX_ = extY_ = posX_ = posY_ = 0;
    dichte_ = 0.0;
    bitmapFiles_ = {};
    kontaktZiele_ = CSet();
    // A fresh CChapters, so the next layout's first NextMissing takes over its own findings again.
    chapters_ = std::make_unique<CChapters>();
}

}  // namespace tavrik
