#pragma once
// The layout description: the text of the document's "Beschreibung" element.

#include <string>

namespace tavrik {

class CLayoutDocument;
class IEditHost;

// The layout's description with LF line ends; "" without one.
bool HasDescription(const CLayoutDocument& doc);
std::string Description(const CLayoutDocument& doc);
// Replaces the description's text and marks the layout changed (`host`);
// nothing without a description element.
void SetDescription(CLayoutDocument& doc, IEditHost& host, std::string text);

}  // namespace tavrik
