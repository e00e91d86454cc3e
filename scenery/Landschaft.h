#pragma once
// Elements that belong to the layout as a whole: the landscape base data
// ("Schandlaft"), the description ("Beschreibung") and "Modell".
//
// "Schandlaft" keeps only the texts it read. While the layout loads it hands
// its ten values to the layout window (extent in raster points, south-west
// corner in cm, density in raster points per cm, the names of the five
// landscape bitmaps); when the layout is written it takes the window's
// current values back, each in the place its attribute had in the file. Whatever the window
// does to them in between (growing the layout, saving under a new name)
// therefore reaches the file. An attribute the element did not have is not
// written, whatever the window holds. A raster extent of 0 or less, or a
// density that is 0 or less or no finite number, cannot give a plan: a load
// error naming the value, so that the layout is not opened.
//
// A layout may have more than one such element; later values win, per
// attribute (as model/XmlIO.h's ReadElementAttributes reads a file's bitmap
// names). Only the element whose value the window took writes the window's
// value; another element writes that attribute back as it read it
// (CAnlage::WindowValueFrom), so the program never changes an element it
// does not use.
//
// "Beschreibung" registers with its document as the layout's description;
// the description is the element's text, with line feeds as line ends.
//
// "Modell" passes through unchanged; it has a class of its own only so that
// the factory knows it.

#include "model/Node.h"

#include <array>
#include <string>
#include <string_view>

namespace tavrik {

class CNodeLandschaft final : public Node {
public:
    AttrResult CheckAttribute(std::string_view key, std::string_view value) override;
    bool CheckNode() override;
    XmlValue XmlAttr(std::string_view key) override;

private:
    // The ten values' texts as read (extent, corner, density, five names, in
    // that order), written back where the window took a value from another
    // element.
    std::array<std::string, 10> asRead_;
};

class CNodeBeschreibung final : public Node {
public:
    bool ParseAttributes(const XmlIn& element) override;
};

class CNodeModell final : public Node {};

}  // namespace tavrik
