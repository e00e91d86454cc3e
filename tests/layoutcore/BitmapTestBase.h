#pragma once
// A layout folder with up to five tiny bitmaps, a CBitmap on it whose file
// operations can be made to fail, and the recorded message boxes.

#include "layoutcore/files/Bitmap.h"
#include "tests/layoutcore/BmpFixture.h"
#include "tests/layoutcore/FailingFileOps.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrik::test {

class BitmapTest : public ::testing::Test {
protected:
    static constexpr PackedColor kColour = PackRgb(10, 20, 30);

    // Writes "<stem>F.bmp" ... for the kinds in `kinds` ("FHTBS"), each of
    // w × h pixels with its own tag, and initialises the CBitmap with them.
    void MakeLayout(const std::string& stem, const std::string& kinds, std::int32_t w, std::int32_t h)
    {
        bitmaps.Init(dir.Path(), WriteBitmaps(dir.Path(), stem, kinds, w, h));
    }

    // The critical messages shown, one per line.
    std::string Shown() const { return platform.messages.Texts(); }
    // A central error report naming the procedure was shown.
    bool Reported(const std::string& proc) const
    {
        return Shown().find("Prozedur: " + proc + "\r\n") != std::string::npos;
    }

    TestPlatform platform;
    TempFolder dir;
    FailingFileOps ops;
    CBitmap bitmaps{ops};
};

}  // namespace tavrik::test
