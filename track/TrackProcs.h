#pragma once
// The adapter visitors of the track network: each hands the elements one
// level down to the rest of its chain, one walk (Start ... Finish) per
// container.
//   CProcGleise     track system -> its tracks        (index passed: 0)
//   CProcKontakte   track -> its contacts             (their positions among the track's children)
//   CProcMeldungen  track -> its signal entries       (their positions among the track's children)
// A node of another class is error 13, a missing next visitor error 91.

#include "model/Proc.h"

namespace tavrik {

class CProcGleise final : public IProc {
public:
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Start() override { return true; }
    bool Finish() override { return true; }
};

class CProcKontakte final : public IProc {
public:
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Start() override { return true; }
    bool Finish() override { return true; }
};

class CProcMeldungen final : public IProc {
public:
    bool Process(const NodePtr& node, std::int32_t containerIndex) override;
    bool Start() override { return true; }
    bool Finish() override { return true; }
};

}  // namespace tavrik
