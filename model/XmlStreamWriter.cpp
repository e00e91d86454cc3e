/*
 * Hands XmlOut's calls to its stream writer and writes nodes through their hooks, whose order
 * fixes the document order of attributes, text and children.
 */
#include "model/XmlIO.h"

#include "core/Encoding.h"
#include "core/FormatMsg.h"
#include "model/XmlStreamWriter_p.h"

#include <charconv>
#include <stdexcept>

namespace tavrik {

XmlOut XmlOut::AppendElement(std::string_view name) { return writer_->AppendElement(*this, name); }
void XmlOut::RemoveChild(XmlOut child) { writer_->RemoveChild(*this, child); }
void XmlOut::AppendAttribute(std::string_view name, std::string_view value) { writer_->AppendAttribute(*this, name, value); }
void XmlOut::AppendText(std::string_view text) { writer_->AppendText(*this, text); }
std::string_view XmlOut::Name() const { return writer_->Name(*this); }

bool WriteNode(XmlOut& parent, Node& node)
{
    XmlOut element = parent.AppendElement(node.Name());
    bool ok = node.XmlAttributes(element) && node.XmlText(element) && node.XmlChildren(element) &&
              node.XmlClose(element);
    // The hooks stop at the first failure; removing the element cuts the stream back to its "<",
    // so a partial element never remains.
    if (!ok) parent.RemoveChild(element);
    return ok;
}

bool WriteChildren(XmlOut& parent, const NodeArrayPtr& array)
{
    // A missing array writes nothing and succeeds; empty entries are skipped.
    if (!array) return true;
    for (const NodePtr& child : *array)
        if (child && !WriteNode(parent, *child)) return false;
    return true;
}

}  // namespace tavrik
